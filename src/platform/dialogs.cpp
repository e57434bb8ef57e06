#include "platform/dialogs.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "platform/graphics_native.h"
#include "platform/guard.h"
#include "platform/loop.h"
#include "platform/native.h"
#include "platform/unasked.h"
#include "platform/window.h"

namespace platform::dialogs {
namespace {

std::function<void(const std::string&)>& AlertHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::function<std::optional<std::string>()>& ChooseFileHook() {
  static std::function<std::optional<std::string>()> hook;
  return hook;
}

std::function<int(const Question&)>& AskHook() {
  static std::function<int(const Question&)> hook;
  return hook;
}
using LaterHook = std::function<void(const Question&, std::function<void(int)>)>;
LaterHook& AskLaterHook() {
  static LaterHook hook;
  return hook;
}

std::function<std::optional<std::string>(const std::string&)>& ChooseSaveHook() {
  static std::function<std::optional<std::string>(const std::string&)> hook;
  return hook;
}

std::function<std::optional<std::string>()>& ChooseFolderHook() {
  static std::function<std::optional<std::string>()> hook;
  return hook;
}

using FilesHook = std::function<void(const std::string&, bool, FilesChosen)>;
FilesHook& ChooseFilesHook() {
  static FilesHook hook;
  return hook;
}

std::function<void(testing::ShownDialog&)>& ShownHook() {
  static std::function<void(testing::ShownDialog&)> hook;
  return hook;
}

GtkWindow* ParentOf(Window* parent) { return parent ? NativeAccess::WindowOf(*parent) : nullptr; }

// The folder the run's last save dialog saved into, and what the last file dialog showed.
std::string mSaveFolder;
Chooser mLastChooser;

// The chooser as it shows: a save dialog starts where the last one saved.
Chooser Resolved(const Chooser& chooser, bool saving) {
  Chooser shown = chooser;
  if (saving && !mSaveFolder.empty() && std::filesystem::is_directory(mSaveFolder)) shown.folder = mSaveFolder;
  mLastChooser = shown;
  return shown;
}

GtkFileChooserNative* NewChooser(const Chooser& shown, Window* parent, GtkFileChooserAction action) {
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(shown.title.empty() ? nullptr : shown.title.c_str(),
                                                              ParentOf(parent), action, nullptr, nullptr);
  if (!shown.folder.empty()) gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), shown.folder.c_str());
  return chooser;
}

std::optional<std::string> Saved(std::optional<std::string> chosen) {
  if (chosen && !chosen->empty()) mSaveFolder = std::filesystem::path(*chosen).parent_path().string();
  return chosen;
}

// An unasked dialog's first moment on the screen: what it is given then is dropped.
struct Quiet {
  bool on = false;
  TimerId timer = 0;
  int dropped = 0;  // presses dropped so far
};

gboolean DropWhileQuiet(GtkWidget*, GdkEvent* event, gpointer data) {
  auto* quiet = static_cast<Quiet*>(data);
  if (!quiet->on) return FALSE;
  switch (gdk_event_get_event_type(event)) {
    case GDK_KEY_PRESS:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_TOUCH_BEGIN:
      ++quiet->dropped;
      return TRUE;
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_RELEASE:
    case GDK_TOUCH_END:
      return TRUE;
    default:
      return FALSE;
  }
}

gboolean OnUnaskedMapped(GtkWidget*, GdkEvent*, gpointer data) {
  auto* quiet = static_cast<Quiet*>(data);
  // The moment runs from when the dialog is on the screen.
  if (quiet->on && !quiet->timer) quiet->timer = CallLater(unasked::kQuietMs, [quiet] {
    quiet->timer = 0;
    quiet->on = false;
  });
  return FALSE;
}

class NativeShown : public testing::ShownDialog {
 public:
  NativeShown(GtkDialog* dialog, std::vector<int> responses, const Quiet& quiet, Window* parent)
      : dialog_(dialog), responses_(std::move(responses)), quiet_(quiet), parent_(parent) {}
  Picture Painted() override {
    GtkWidget* widget = GTK_WIDGET(dialog_);
    const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
    Picture picture(width, height);
    if (cairo_surface_t* surface = PictureAccess::SurfaceOf(picture)) {
      cairo_t* cr = cairo_create(surface);
      gtk_widget_draw(widget, cr);
      cairo_destroy(cr);
    }
    return picture;
  }
  void Press(int button) override {
    if (button >= 0 && std::size_t(button) < responses_.size())
      gtk_dialog_response(dialog_, responses_[std::size_t(button)]);
  }
  int Dropped() const override { return quiet_.dropped; }
  bool Answered() const override { return answered; }
  std::optional<Rect> ButtonOnScreen(int button) override {
    GtkWidget* widget = button >= 0 && std::size_t(button) < responses_.size()
                            ? gtk_dialog_get_widget_for_response(dialog_, responses_[std::size_t(button)])
                            : nullptr;
    GdkWindow* window = widget ? gtk_widget_get_window(GTK_WIDGET(dialog_)) : nullptr;
    if (!window) return std::nullopt;
    int x = 0, y = 0, left = 0, top = 0;
    gdk_window_get_origin(window, &x, &y);
    if (!gtk_widget_translate_coordinates(widget, GTK_WIDGET(dialog_), 0, 0, &left, &top)) return std::nullopt;
    return Rect{x + left, y + top, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
  }
  std::optional<Rect> OnScreen() override {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(dialog_));
    if (!window) return std::nullopt;
    GdkRectangle r{};
    gdk_window_get_frame_extents(window, &r);
    return Rect{r.x, r.y, r.width, r.height};
  }
  Window* Parent() const override { return parent_; }
  GtkDialog* dialog_;
  std::vector<int> responses_;  // by button, in the order the caller named them
  const Quiet& quiet_;
  Window* parent_;
  guint shown_call = 0;
  bool answered = false;
  bool in_hook = false;
  std::function<void()> finish_after_hook;
};

gboolean OnDialogMapped(GtkWidget*, GdkEvent*, gpointer data) {
  auto* shown = static_cast<NativeShown*>(data);
  // Called once the map is through, outside the toolkit's own handler.
  if (!shown->shown_call)
    shown->shown_call = g_idle_add(
        [](gpointer data) -> gboolean {
          auto* shown = static_cast<NativeShown*>(data);
          shown->shown_call = 0;
          auto hook = ShownHook();
          shown->in_hook = true;
          if (hook) Guard("dialogs shown hook", [&] { hook(*shown); });
          shown->in_hook = false;
          // Answered meanwhile without a modal wait: it goes now that the hook is done with it.
          if (auto finish = std::move(shown->finish_after_hook)) finish();
          return G_SOURCE_REMOVE;
        },
        shown);
  return FALSE;
}

// The toolkit centres a message's texts, for the icon it no longer shows
// beside them: a heading that wraps then reads as indented. Both go flush
// left, as the buttons' row spans the dialog.
void AlignTextsLeft(GtkMessageDialog* dialog) {
  GtkWidget* area = gtk_message_dialog_get_message_area(dialog);
  gtk_widget_set_halign(area, GTK_ALIGN_FILL);
  GList* children = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* c = children; c; c = c->next) {
    if (!GTK_IS_LABEL(c->data)) continue;
    gtk_widget_set_halign(GTK_WIDGET(c->data), GTK_ALIGN_FILL);
    gtk_label_set_xalign(GTK_LABEL(c->data), 0);
    gtk_label_set_justify(GTK_LABEL(c->data), GTK_JUSTIFY_LEFT);
  }
  g_list_free(children);
}

// A message or question from its making until it is destroyed.
struct Showing {
  Showing(GtkWidget* made, std::vector<int> responses, Window* over, int cancel_response)
      : dialog(made), shown(GTK_DIALOG(made), std::move(responses), quiet, over), cancel(cancel_response) {}
  GtkWidget* dialog;
  Quiet quiet;
  NativeShown shown;
  int cancel;
  // Whoever holds the closing call may call it after the dialog has gone.
  std::shared_ptr<bool> open = std::make_shared<bool>(true);
  bool closed_early = false;
  // Without a modal wait: the response given, and who is told of it.
  std::optional<int> answer;
  std::function<void(int)> answered;
};

// Readies the dialog to show over parent (else the window in front). An
// unasked dialog gives the focus to its cancel button, has no default, and
// drops its input for its first moment; on_shown gets a call that closes it
// with the cancel response.
std::unique_ptr<Showing> Prepare(GtkWidget* dialog, std::vector<int> responses, Window* parent, bool unasked,
                                 const std::function<void(std::function<void()>)>& on_shown, int cancel) {
  gtk_window_set_title(GTK_WINDOW(dialog), "Dorv Web");
  MarkAsQuestion(GTK_WINDOW(dialog));
  AlignTextsLeft(GTK_MESSAGE_DIALOG(dialog));
  // Over its window, else the one in front: never at the screen's corner, nor behind the windows.
  parent = unasked::ParentFor(parent);
  if (parent) gtk_window_set_transient_for(GTK_WINDOW(dialog), ParentOf(parent));
  gtk_window_set_position(GTK_WINDOW(dialog), parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  auto showing = std::make_unique<Showing>(dialog, responses, parent, cancel);
  Quiet& quiet = showing->quiet;
  quiet.on = unasked;
  if (unasked) {
    if (GtkWidget* safe = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), cancel)) {
      gtk_widget_set_can_default(safe, FALSE);
      gtk_window_set_focus(GTK_WINDOW(dialog), safe);
    }
    // Keys reach the dialog before the button with the focus; a click reaches
    // the button under the pointer first.
    g_signal_connect(dialog, "event", G_CALLBACK(DropWhileQuiet), &quiet);
    for (int response : responses)
      if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response))
        g_signal_connect(button, "event", G_CALLBACK(DropWhileQuiet), &quiet);
    g_signal_connect(dialog, "map-event", G_CALLBACK(OnUnaskedMapped), &quiet);
  }
  if (ShownHook()) {
    g_signal_connect(dialog, "map-event", G_CALLBACK(OnDialogMapped), &showing->shown);
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint, gpointer data) {
                       static_cast<NativeShown*>(data)->answered = true;
                     }),
                     &showing->shown);
  }
  if (on_shown) {
    Showing* s = showing.get();
    Guard("dialogs on_shown", [&] {
      on_shown([open = s->open, s] {
        if (!*open || s->closed_early) return;
        s->closed_early = true;
        gtk_dialog_response(GTK_DIALOG(s->dialog), s->cancel);
      });
    });
  }
  return showing;
}

void Destroy(Showing& showing) {
  *showing.open = false;
  CancelTimer(showing.quiet.timer);
  if (showing.shown.shown_call) g_source_remove(showing.shown.shown_call);
  gtk_widget_destroy(showing.dialog);
}

// Runs the dialog modally over parent and destroys it: the response. An
// unasked dialog waits for the typing to pause before it shows.
int RunDialog(GtkWidget* dialog, std::vector<int> responses, Window* parent, bool unasked = false,
              const std::function<void(std::function<void()>)>& on_shown = {}, int cancel = GTK_RESPONSE_NONE) {
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  const std::unique_ptr<Showing> showing = Prepare(dialog, std::move(responses), parent, unasked, on_shown, cancel);
  // The keys being typed go on to their field until the typing pauses.
  if (unasked && !showing->closed_early) unasked::WaitForTypingPause();
  const int answer = showing->closed_early ? cancel : gtk_dialog_run(GTK_DIALOG(dialog));
  Destroy(*showing);
  return answer;
}

void Finish(Showing* showing) {
  std::unique_ptr<Showing> owned(showing);
  Destroy(*owned);
  const int answer = owned->answer.value_or(owned->cancel);
  std::function<void(int)> answered = std::move(owned->answered);
  owned.reset();
  if (answered) Guard("dialogs answered", [&] { answered(answer); });
}

void OnAnswered(GtkDialog*, gint response, gpointer data) {
  auto* showing = static_cast<Showing*>(data);
  if (showing->answer) return;
  showing->answer = response;
  gtk_widget_hide(showing->dialog);
  // Gone once out of the toolkit's signal, and out of a test's look at it.
  if (showing->shown.in_hook) {
    showing->shown.finish_after_hook = [showing] { Finish(showing); };
    return;
  }
  g_idle_add(
      [](gpointer data) -> gboolean {
        auto* showing = static_cast<Showing*>(data);
        if (showing->shown.in_hook)
          showing->shown.finish_after_hook = [showing] { Finish(showing); };
        else
          Finish(showing);
        return G_SOURCE_REMOVE;
      },
      showing);
}

// Shows the dialog over parent without holding the other windows and
// destroys it once answered; answered gets the response. An unasked dialog
// shows once the typing pauses.
Showing* ShowDialog(GtkWidget* dialog, std::vector<int> responses, Window* parent, bool unasked,
                    const std::function<void(std::function<void()>)>& on_shown, int cancel,
                    std::function<void(int)> answered) {
  Showing* showing = Prepare(dialog, std::move(responses), parent, unasked, on_shown, cancel).release();
  showing->answered = std::move(answered);
  g_signal_connect(dialog, "response", G_CALLBACK(OnAnswered), showing);
  if (showing->closed_early) return showing;
  auto show = [showing, open = showing->open] {
    if (*open && !showing->answer) gtk_window_present(GTK_WINDOW(showing->dialog));
  };
  if (unasked)
    unasked::AfterTypingPause(show);
  else
    show();
  return showing;
}

}  // namespace

namespace {

void ShowMessage(const std::string& message, Window* parent, bool unasked) {
  if (AlertHook()) {
    AlertHook()(message);
    return;
  }
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", message.c_str());
  RunDialog(dialog, {GTK_RESPONSE_OK}, parent, unasked, {}, GTK_RESPONSE_OK);
}

}  // namespace

void Alert(const std::string& message, Window* parent) { ShowMessage(message, parent, false); }

void Tell(const std::string& message, Window* parent) { ShowMessage(message, parent, true); }

namespace {

using ShowingDialog = Showing;

class ShownMessage : public OpenMessage {
 public:
  explicit ShownMessage(ShowingDialog* showing) : showing_(showing), open_(showing->open) {}
  bool Showing() const override { return *open_ && !showing_->answer; }
  void SetText(const std::string& text) override {
    if (!Showing()) return;
    g_object_set(showing_->dialog, "text", text.c_str(), nullptr);
    // A press aimed at the text before never answers this one: its first moment starts again.
    Quiet& quiet = showing_->quiet;
    CancelTimer(quiet.timer);
    quiet.timer = 0;
    quiet.on = true;
    if (gtk_widget_get_mapped(showing_->dialog)) quiet.timer = CallLater(unasked::kQuietMs, [&quiet] {
      quiet.timer = 0;
      quiet.on = false;
    });
  }

 private:
  ShowingDialog* showing_;
  std::shared_ptr<bool> open_;  // false once the dialog is destroyed
};

// What a hook was told: never on the screen, so the next text is told anew.
class HookedMessage : public OpenMessage {
 public:
  bool Showing() const override { return false; }
  void SetText(const std::string&) override {}
};

}  // namespace

std::shared_ptr<OpenMessage> TellOpen(const std::string& message, Window* parent, std::function<void()> closed) {
  if (AlertHook()) {
    AlertHook()(message);
    if (closed) closed();
    return std::make_shared<HookedMessage>();
  }
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GtkDialogFlags(0), GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", message.c_str());
  Showing* showing = ShowDialog(dialog, {GTK_RESPONSE_OK}, parent, true, {}, GTK_RESPONSE_OK,
                                [closed = std::move(closed)](int) {
                                  if (closed) closed();
                                });
  return std::make_shared<ShownMessage>(showing);
}

namespace {

// Runs the chooser modally and releases it: the path chosen, or nothing when cancelled.
std::optional<std::string> RunChooser(GtkFileChooserNative* chooser) {
  std::optional<std::string> chosen;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    if (char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))) {
      chosen = path;
      g_free(path);
    }
  }
  g_object_unref(chooser);
  return chosen;
}

}  // namespace

std::optional<std::string> ChooseFileToOpen(Window* parent, const Chooser& chooser) {
  const Chooser shown = Resolved(chooser, false);
  if (ChooseFileHook()) return ChooseFileHook()();
  return RunChooser(NewChooser(shown, parent, GTK_FILE_CHOOSER_ACTION_OPEN));
}

void ChooseFilesToOpen(const std::string& prompt, bool multiple, Window* parent, FilesChosen done) {
  if (ChooseFilesHook()) return ChooseFilesHook()(prompt, multiple, std::move(done));
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(prompt.c_str(), ParentOf(parent),
                                                              GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), multiple);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  auto* answer = new FilesChosen(std::move(done));
  g_signal_connect_data(
      chooser, "response",
      G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
        FilesChosen done = std::move(*static_cast<FilesChosen*>(data));
        std::optional<std::vector<std::string>> paths;
        if (response == GTK_RESPONSE_ACCEPT) {
          paths.emplace();
          GSList* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog));
          for (GSList* f = files; f; f = f->next) {
            // A file the chooser cannot name by path (a remote one) stays in as empty: it cannot be attached.
            char* path = g_file_get_path(G_FILE(f->data));
            paths->push_back(path ? path : "");
            g_free(path);
          }
          g_slist_free_full(files, g_object_unref);
        }
        g_object_unref(dialog);  // the reference taken at creation
        if (done) Guard("dialogs::ChooseFilesToOpen", [&] { done(std::move(paths)); });
      }),
      answer, [](gpointer data, GClosure*) { delete static_cast<FilesChosen*>(data); }, GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

namespace {

// The question's dialog, its buttons' responses in order, and its cancel response.
GtkWidget* MakeQuestion(const Question& question, std::vector<int>& responses, int last) {
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GtkDialogFlags(0), GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s",
                             question.message.c_str());
  if (!question.explanation.empty())
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", question.explanation.c_str());
  // GTK lays the buttons out in the order they are added: the cancel button first.
  for (int i = last; i >= 0 && !question.buttons.empty(); --i)
    gtk_dialog_add_button(GTK_DIALOG(dialog), question.buttons[std::size_t(i)].c_str(), i);
  // Without a default, Return presses the button with the focus: the cancel button.
  if (!question.unasked) gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
  for (int i = 0; i <= last && !question.buttons.empty(); ++i) responses.push_back(i);
  return dialog;
}

int LastButton(const Question& question) {
  return question.buttons.empty() ? 0 : int(question.buttons.size()) - 1;
}

}  // namespace

int Ask(const Question& question, Window* parent) {
  const int last = LastButton(question);
  if (AskHook()) return AskHook()(question);
  std::vector<int> responses;
  GtkWidget* dialog = MakeQuestion(question, responses, last);
  const int answer = RunDialog(dialog, std::move(responses), parent, question.unasked, question.on_shown, last);
  return answer >= 0 && answer <= last ? answer : last;
}

void AskLater(const Question& question, Window* parent, std::function<void(int answer)> answered) {
  const int last = LastButton(question);
  if (AskLaterHook()) {
    auto once = [last, answered = std::move(answered), done = std::make_shared<bool>(false)](int answer) {
      if (std::exchange(*done, true) || !answered) return;
      answered(answer >= 0 && answer <= last ? answer : last);
    };
    AskLaterHook()(question, std::move(once));
    return;
  }
  if (AskHook()) {
    const int answer = AskHook()(question);
    if (answered) answered(answer);
    return;
  }
  std::vector<int> responses;
  GtkWidget* dialog = MakeQuestion(question, responses, last);
  ShowDialog(dialog, std::move(responses), parent, question.unasked, question.on_shown, last,
             [last, answered = std::move(answered)](int answer) {
               if (answered) answered(answer >= 0 && answer <= last ? answer : last);
             });
}

std::optional<std::string> ChooseFileToSave(const std::string& suggested, Window* parent, const Chooser& chooser) {
  const Chooser shown = Resolved(chooser, true);
  if (ChooseSaveHook()) return Saved(ChooseSaveHook()(suggested));
  GtkFileChooserNative* dialog = NewChooser(shown, parent, GTK_FILE_CHOOSER_ACTION_SAVE);
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested.c_str());
  return Saved(RunChooser(dialog));
}

std::optional<std::string> ChooseFolder(Window* parent) {
  if (ChooseFolderHook()) return ChooseFolderHook()();
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(nullptr, ParentOf(parent), GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
  return RunChooser(chooser);
}

namespace testing {
void SetAlertHook(std::function<void(const std::string&)> hook) { AlertHook() = std::move(hook); }
void SetChooseFileHook(std::function<std::optional<std::string>()> hook) { ChooseFileHook() = std::move(hook); }
void SetAskHook(std::function<int(const Question&)> hook) { AskHook() = std::move(hook); }
void SetAskLaterHook(std::function<void(const Question&, std::function<void(int)>)> hook) {
  AskLaterHook() = std::move(hook);
}
void SetChooseFilesHook(std::function<void(const std::string&, bool, FilesChosen)> hook) {
  ChooseFilesHook() = std::move(hook);
}
void SetChooseSaveHook(std::function<std::optional<std::string>(const std::string&)> hook) {
  ChooseSaveHook() = std::move(hook);
}
void SetChooseFolderHook(std::function<std::optional<std::string>()> hook) { ChooseFolderHook() = std::move(hook); }
Chooser LastChooser() { return mLastChooser; }
void ForgetSaveFolder() {
  mSaveFolder.clear();
  mLastChooser = {};
}
void SetShownHook(std::function<void(ShownDialog&)> hook) { ShownHook() = std::move(hook); }
}  // namespace testing

}  // namespace platform::dialogs

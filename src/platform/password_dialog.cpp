/*
 * Asks for a password in a GTK dialog and keeps control inside RunModal until closed_ is set. A
 * button, Return or the close box becomes a response signal, which Respond turns into OnCancel or
 * into OnOK with the typed text; the owner then closes the dialog, sets an error, or marks it busy
 * and answers later from the main loop. With a test hook set at construction no widgets exist, and
 * RunModal asks the hook in place of the signals. Texts and flags are kept outside the widgets, so
 * the setters work either way.
 */
#include "platform/password_dialog.h"

#include <gtk/gtk.h>

#include <cstring>

#include "platform/guard.h"
#include "platform/loop.h"
#include "platform/native.h"
#include "platform/timeline.h"

namespace platform {
namespace {

// A static inside the function is built on first use, so it exists however early it is asked for;
// the reference lets SetHook assign to it.
std::function<std::optional<std::string>(PasswordDialog&)>& Hook() {
  static std::function<std::optional<std::string>(PasswordDialog&)> hook;
  return hook;
}

constexpr int kWidth = 420;
constexpr int kHeight = 226;

GtkWidget* AddLabel(GtkWidget* box, double size_pt, const char* colour) {
  GtkWidget* label = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 52);
  // Without a colour the label keeps the theme's font as well, and size_pt is ignored: the message
  // label passes 0.
  if (colour) {
    PangoAttrList* attributes = pango_attr_list_new();
    PangoColor parsed;
    if (pango_color_parse(&parsed, colour))
      pango_attr_list_insert(attributes, pango_attr_foreground_new(parsed.red, parsed.green, parsed.blue));
    // Pango counts sizes in 1/1024 of a point: 8.6 gives 8806.4, cut to 8806.
    pango_attr_list_insert(attributes, pango_attr_size_new(int(size_pt * PANGO_SCALE)));
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
  }
  gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
  return label;
}

}  // namespace

struct PasswordDialog::Widgets {
  GtkWidget* dialog = nullptr;
  GtkWidget* message = nullptr;
  GtkWidget* field = nullptr;
  GtkWidget* error = nullptr;
};

PasswordDialog::PasswordDialog(const Texts& texts) {
  if (Hook()) return;
  widgets_ = std::make_unique<Widgets>();
  GtkWidget* dialog =
      gtk_dialog_new_with_buttons(texts.title.c_str(), nullptr, GTK_DIALOG_MODAL, texts.cancel.c_str(),
                                  GTK_RESPONSE_CANCEL, texts.ok.c_str(), GTK_RESPONSE_OK, nullptr);
  widgets_->dialog = dialog;
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  MarkAsQuestion(GTK_WINDOW(dialog));
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_default_size(GTK_WINDOW(dialog), kWidth, kHeight);
  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(area), 16);
  gtk_box_set_spacing(GTK_BOX(area), 6);
  widgets_->message = AddLabel(area, 0, nullptr);
  GtkWidget* caption = AddLabel(area, 9, "#666666");
  gtk_label_set_text(GTK_LABEL(caption), texts.caption.c_str());
  GtkWidget* field = gtk_entry_new();
  gtk_entry_set_visibility(GTK_ENTRY(field), FALSE);
  gtk_entry_set_input_purpose(GTK_ENTRY(field), GTK_INPUT_PURPOSE_PASSWORD);
  gtk_entry_set_placeholder_text(GTK_ENTRY(field), texts.placeholder.c_str());
  // Return answers at once: through the default button, GTK would first show
  // it pressed for a quarter of a second.
  auto on_return = +[](GtkEntry*, gpointer dialog) {
    GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    // An insensitive default button means busy, and Return is then dropped.
    if (ok && gtk_widget_is_sensitive(ok)) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  };
  g_signal_connect(field, "activate", G_CALLBACK(on_return), dialog);
  gtk_box_pack_start(GTK_BOX(area), field, FALSE, FALSE, 0);
  widgets_->field = field;
  widgets_->error = AddLabel(area, 8.6, "#8A5A00");
}

PasswordDialog::~PasswordDialog() {
  // GTK itself holds a toplevel window, so the dialog goes only by an explicit destroy.
  if (widgets_ && widgets_->dialog) {
    ClearField();
    gtk_widget_destroy(widgets_->dialog);
  }
}

void PasswordDialog::SetMessage(const std::string& text) {
  message_ = text;
  if (widgets_) gtk_label_set_text(GTK_LABEL(widgets_->message), text.c_str());
}

void PasswordDialog::SetError(const std::string& text) {
  error_ = text;
  ShowErrorLine();
}

void PasswordDialog::SetBusy(bool busy, const std::string& text) {
  busy_ = busy;
  busy_text_ = busy ? text : std::string();
  if (widgets_) {
    gtk_widget_set_sensitive(widgets_->field, !busy);
    if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(widgets_->dialog), GTK_RESPONSE_OK))
      gtk_widget_set_sensitive(ok, !busy);
  }
  ShowErrorLine();
}

// One label serves both texts. An error set while busy is stored and appears once SetBusy(false)
// runs.
void PasswordDialog::ShowErrorLine() {
  if (widgets_) gtk_label_set_text(GTK_LABEL(widgets_->error), (busy_ ? busy_text_ : error_).c_str());
}

void PasswordDialog::ClearField() {
  if (!widgets_) return;
  // The buffer's bytes are overwritten before it lets go of them.
  GtkEntryBuffer* buffer = gtk_entry_get_buffer(GTK_ENTRY(widgets_->field));
  gtk_entry_buffer_delete_text(buffer, 0, -1);
}

void PasswordDialog::FocusField() {
  if (widgets_) gtk_widget_grab_focus(widgets_->field);
}

void PasswordDialog::Respond(bool ok) {
  // A second response that comes in while OnCancel runs stops here, so OnCancel is not run twice.
  if (closed_) return;
  if (!ok) {
    // Also while busy: the owner's answer then finds the dialog gone.
    closed_ = true;
    ClearField();
    if (OnCancel) OnCancel();
    return;
  }
  if (busy_) return;
  // A copy, because OnOK may clear the field while it still reads the typed text.
  std::string typed = widgets_ ? gtk_entry_get_text(GTK_ENTRY(widgets_->field)) : "";
  if (!OnOK)
    closed_ = true;
  else
    OnOK(typed);
  // A plain memset on a string about to die may be optimised away; this call may not.
  explicit_bzero(typed.data(), typed.size());
}

void PasswordDialog::RunModal() {
  // Lets the same dialog run again; a Close made before the run has no effect.
  closed_ = false;
  if (widgets_ && !Hook()) {
    GtkWidget* dialog = widgets_->dialog;
    // Our own modal turn of the main loop, not gtk_dialog_run's, so that a
    // handler may leave the dialog busy and an answer close it later.
    auto on_response = +[](GtkDialog*, int response, gpointer self) {
      // GTK's C code calls this handler, and a C++ exception must not unwind through C frames.
      Guard("password dialog",
            [&] { static_cast<PasswordDialog*>(self)->Respond(response == GTK_RESPONSE_OK); });
    };
    const gulong response = g_signal_connect(dialog, "response", G_CALLBACK(on_response), this);
    // The close box answers as cancel and must not destroy the dialog.
    const gulong keep = g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_true), nullptr);
    gtk_widget_show_all(dialog);
    // Showing moves the focus to the first button; the field takes it back.
    gtk_widget_grab_focus(widgets_->field);
    while (!closed_) g_main_context_iteration(nullptr, TRUE);
    // Both handlers belong to this run only. Left connected, a second run would add another pair
    // and handle each response twice.
    g_signal_handler_disconnect(dialog, keep);
    g_signal_handler_disconnect(dialog, response);
    gtk_widget_hide(dialog);
    timeline::Note("auth: dialog hidden");
    return;
  }
  // Ten minutes for one wait; if it returns with the dialog still busy, the loop goes round into
  // another.
  constexpr int kAnswerWaitMs = 600000;
  while (!closed_) {
    if (busy_) {
      RunLoopUntil([this] { return !busy_ || closed_; }, kAnswerWaitMs);
      continue;
    }
    std::optional<std::string> typed;
    if (Hook()) typed = Hook()(*this);
    // No text, or a hook taken away meanwhile, counts as cancel, which also ends the loop.
    if (!typed) {
      Respond(false);
      break;
    }
    // The text goes straight to OnOK and not through the field. Unless OnOK closes the dialog or
    // makes it busy, the next turn asks the hook again, so a hook must give up at some point for
    // the run to end.
    if (!OnOK)
      closed_ = true;
    else
      OnOK(*typed);
    explicit_bzero(typed->data(), typed->size());
  }
}

namespace password_dialog::testing {
void SetHook(std::function<std::optional<std::string>(PasswordDialog&)> hook) { Hook() = std::move(hook); }

// Emitting the signal runs the handler that the constructor connected. Its response is acted on
// only during RunModal, which connects the handler for it.
void TypeAndPressReturn(PasswordDialog& dialog, const std::string& text) {
  if (!dialog.widgets_) return;
  GtkEntry* field = GTK_ENTRY(dialog.widgets_->field);
  gtk_entry_set_text(field, text.c_str());
  g_signal_emit_by_name(field, "activate");
}
}  // namespace password_dialog::testing

}  // namespace platform

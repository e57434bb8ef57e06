#include "platform/dialogs.h"

#include <gtk/gtk.h>

#include "platform/native.h"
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

std::function<std::optional<std::string>(const TextPrompt&)>& AskTextHook() {
  static std::function<std::optional<std::string>(const TextPrompt&)> hook;
  return hook;
}

std::function<int(const Question&)>& AskHook() {
  static std::function<int(const Question&)> hook;
  return hook;
}

std::function<std::optional<std::string>(const std::string&)>& ChooseSaveHook() {
  static std::function<std::optional<std::string>(const std::string&)> hook;
  return hook;
}

GtkWindow* ParentOf(Window* parent) { return parent ? NativeAccess::WindowOf(*parent) : nullptr; }

}  // namespace

void Alert(const std::string& message, Window* parent) {
  if (AlertHook()) {
    AlertHook()(message);
    return;
  }
  GtkWidget* dialog = gtk_message_dialog_new(ParentOf(parent), GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                             GTK_BUTTONS_OK, "%s", message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Dorv Web");
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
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

std::optional<std::string> ChooseFileToOpen(Window* parent) {
  if (ChooseFileHook()) return ChooseFileHook()();
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(nullptr, ParentOf(parent), GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  return RunChooser(chooser);
}

std::optional<std::string> AskText(const TextPrompt& prompt, Window* parent) {
  if (AskTextHook()) return AskTextHook()(prompt);
  GtkWidget* dialog = gtk_dialog_new_with_buttons(
      prompt.title.c_str(), ParentOf(parent), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      prompt.cancel.c_str(), GTK_RESPONSE_CANCEL, prompt.ok.c_str(), GTK_RESPONSE_OK, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(area), 12);
  gtk_box_set_spacing(GTK_BOX(area), 8);
  GtkWidget* label = gtk_label_new(prompt.prompt.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  GtkWidget* entry = gtk_entry_new();
  if (prompt.max_chars > 0) gtk_entry_set_max_length(GTK_ENTRY(entry), prompt.max_chars);
  gtk_entry_set_text(GTK_ENTRY(entry), prompt.value.c_str());
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 32);
  gtk_box_pack_start(GTK_BOX(area), label, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(area), entry, FALSE, FALSE, 0);
  gtk_widget_show_all(dialog);
  std::optional<std::string> text;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) text = gtk_entry_get_text(GTK_ENTRY(entry));
  gtk_widget_destroy(dialog);
  return text;
}

int Ask(const Question& question, Window* parent) {
  const int last = question.buttons.empty() ? 0 : int(question.buttons.size()) - 1;
  if (AskHook()) return AskHook()(question);
  GtkWidget* dialog = gtk_message_dialog_new(ParentOf(parent), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                             GTK_BUTTONS_NONE, "%s", question.message.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Dorv Web");
  if (!question.explanation.empty())
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", question.explanation.c_str());
  // GTK lays the buttons out in the order they are added: the cancel button first.
  for (int i = last; i >= 0 && !question.buttons.empty(); --i)
    gtk_dialog_add_button(GTK_DIALOG(dialog), question.buttons[std::size_t(i)].c_str(), i);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
  const int answer = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return answer >= 0 && answer <= last ? answer : last;
}

std::optional<std::string> ChooseFileToSave(const std::string& suggested, Window* parent) {
  if (ChooseSaveHook()) return ChooseSaveHook()(suggested);
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(nullptr, ParentOf(parent), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), suggested.c_str());
  return RunChooser(chooser);
}

namespace testing {
void SetAlertHook(std::function<void(const std::string&)> hook) { AlertHook() = std::move(hook); }
void SetChooseFileHook(std::function<std::optional<std::string>()> hook) { ChooseFileHook() = std::move(hook); }
void SetAskTextHook(std::function<std::optional<std::string>(const TextPrompt&)> hook) {
  AskTextHook() = std::move(hook);
}
void SetAskHook(std::function<int(const Question&)> hook) { AskHook() = std::move(hook); }
void SetChooseSaveHook(std::function<std::optional<std::string>(const std::string&)> hook) {
  ChooseSaveHook() = std::move(hook);
}
}  // namespace testing

}  // namespace platform::dialogs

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

std::optional<std::string> ChooseFileToOpen(Window* parent) {
  if (ChooseFileHook()) return ChooseFileHook()();
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(nullptr, ParentOf(parent), GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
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

namespace testing {
void SetAlertHook(std::function<void(const std::string&)> hook) { AlertHook() = std::move(hook); }
void SetChooseFileHook(std::function<std::optional<std::string>()> hook) { ChooseFileHook() = std::move(hook); }
}  // namespace testing

}  // namespace platform::dialogs

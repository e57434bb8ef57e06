/*
 * Asks the desktop to show a path, and falls back from the more exact way to the plainer one.
 * ShowFile calls the file manager over the session bus without waiting for its reply; with no bus,
 * or an error in the reply, the parent folder goes to ShowFolder, which launches the default
 * handler for its URI.
 */
#include "platform/file_manager.h"

#include <gio/gio.h>

#include <memory>
#include <system_error>

namespace platform {
namespace {
std::function<bool(const std::filesystem::path&)> gHook;
std::function<void(const std::filesystem::path&)> gFileHook;

// Carries the folder to the reply's callback, which owns and frees it.
struct ShowCall {
  std::filesystem::path folder;
};

// Runs once the call is answered, fails or reaches its 5000 ms limit.
void OnShowItemsDone(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<ShowCall> call(static_cast<ShowCall*>(data));
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply) g_variant_unref(reply);
  if (error) {
    g_error_free(error);
    ShowFolder(call->folder);  // no file manager service on this desktop
  }
}
}  // namespace

bool ShowFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // Checked before the hook, so a test needs a folder that exists.
  if (!std::filesystem::is_directory(folder, ec)) return false;
  if (gHook) return gHook(folder);
  GFile* file = g_file_new_for_path(folder.c_str());
  gchar* uri = g_file_get_uri(file);
  g_object_unref(file);
  const gboolean ok = g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
  g_free(uri);
  return ok;
}

void ShowFile(const std::filesystem::path& file) {
  if (gFileHook) {
    gFileHook(file);
    return;
  }
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) {
    ShowFolder(file.parent_path());
    return;
  }
  GFile* gfile = g_file_new_for_path(file.c_str());
  gchar* uri = g_file_get_uri(gfile);
  g_object_unref(gfile);
  const gchar* uris[] = {uri, nullptr};
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, OnShowItemsDone,
                         new ShowCall{file.parent_path()});
  g_free(uri);
  // The pending call holds a reference of its own to the connection.
  g_object_unref(bus);
}

namespace testing {
void SetShowFileHook(std::function<void(const std::filesystem::path& file)> hook) { gFileHook = std::move(hook); }

void SetShowFolderHook(std::function<bool(const std::filesystem::path& folder)> hook) {
  gHook = std::move(hook);
}
}  // namespace testing

}  // namespace platform

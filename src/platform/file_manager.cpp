#include "platform/file_manager.h"

#include <gio/gio.h>

#include <system_error>

namespace platform {
namespace {
std::function<bool(const std::filesystem::path&)> gHook;
}

bool ShowFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  if (gHook) return gHook(folder);
  GFile* file = g_file_new_for_path(folder.c_str());
  gchar* uri = g_file_get_uri(file);
  g_object_unref(file);
  const gboolean ok = g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
  g_free(uri);
  return ok;
}

namespace testing {
void SetShowFolderHook(std::function<bool(const std::filesystem::path& folder)> hook) {
  gHook = std::move(hook);
}
}  // namespace testing

}  // namespace platform

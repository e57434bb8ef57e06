/*
 * Hands a local file to another program, either one picked by name or the desktop's default for a
 * content type. Both entry points offer the request to the test hook first, then look for an
 * installed application and start it through one shared helper; the by-name path can also spawn a
 * plain program. A true answer means that the launch began, and nothing here waits for the program
 * to finish.
 */
#include "platform/open_file.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace platform {
namespace {

std::function<bool(const std::string&, const std::string&)> hook;

bool LaunchWith(GAppInfo* info, const std::filesystem::path& file) {
  GFile* target = g_file_new_for_path(file.c_str());
  // A list of one element on the stack: GLib only reads it during the call, so just the GFile
  // needs releasing.
  GList files = {target, nullptr, nullptr};
  const bool ok = g_app_info_launch(info, &files, nullptr, nullptr);
  g_object_unref(target);
  return ok;
}

}  // namespace

bool OpenFileInApplication(const std::string& name, const std::filesystem::path& file) {
  if (hook) return hook(name, file.string());
  if (name.empty() || name.find('/') != std::string::npos) return false;
  if (GDesktopAppInfo* info = g_desktop_app_info_new((name + ".desktop").c_str())) {
    const bool ok = LaunchWith(G_APP_INFO(info), file);
    g_object_unref(info);
    return ok;
  }
  gchar* program = g_find_program_in_path(name.c_str());
  if (!program) return false;
  std::string path = file.string();
  // No shell splits the arguments, so "/tmp/a b.pdf" arrives as one argument, space included.
  gchar* argv[] = {program, path.data(), nullptr};
  const bool ok = g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr);
  g_free(program);
  return ok;
}

bool OpenFileWithDefaultApp(const std::filesystem::path& file, const std::string& content_type) {
  if (hook) return hook("default:" + content_type, file.string());
  std::string type = content_type;
  if (type.empty()) {
    // The file's own type, as the file manager sees it.
    GFile* target = g_file_new_for_path(file.c_str());
    GFileInfo* about = g_file_query_info(target, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                         G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    if (about && g_file_info_get_content_type(about)) type = g_file_info_get_content_type(about);
    if (about) g_object_unref(about);
    g_object_unref(target);
    if (type.empty()) return false;
  }
  GAppInfo* info = g_app_info_get_default_for_type(type.c_str(), FALSE);
  if (!info) return false;
  const bool ok = LaunchWith(info, file);
  g_object_unref(info);
  return ok;
}

namespace testing {
void SetOpenFileHook(std::function<bool(const std::string&, const std::string&)> h) { hook = std::move(h); }
}  // namespace testing

}  // namespace platform

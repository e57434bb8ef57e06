#include "platform/launcher.h"

#include <gio/gio.h>
#include <gio/gdesktopappinfo.h>

namespace platform {

bool OpenWithDefaultHandler(const std::string& uri, std::string* error) {
  GError* failure = nullptr;
  bool ok = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure);
  if (!ok && error) *error = failure && failure->message ? failure->message : "no handler";
  g_clear_error(&failure);
  return ok;
}

bool ApplicationInstalled(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return false;
  if (GDesktopAppInfo* info = g_desktop_app_info_new((name + ".desktop").c_str())) {
    g_object_unref(info);
    return true;
  }
  gchar* program = g_find_program_in_path(name.c_str());
  const bool found = program != nullptr;
  g_free(program);
  return found;
}

}  // namespace platform

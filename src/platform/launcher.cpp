#include "platform/launcher.h"

#include <gio/gio.h>

namespace platform {

bool OpenWithDefaultHandler(const std::string& uri, std::string* error) {
  GError* failure = nullptr;
  bool ok = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure);
  if (!ok && error) *error = failure && failure->message ? failure->message : "no handler";
  g_clear_error(&failure);
  return ok;
}

}  // namespace platform

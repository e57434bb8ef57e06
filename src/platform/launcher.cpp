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

std::string SchemeHandlerName(const std::string& scheme) {
  GAppInfo* info = g_app_info_get_default_for_uri_scheme(scheme.c_str());
  if (!info) return "";
  const char* name = g_app_info_get_display_name(info);
  std::string result = name && *name ? name : scheme;
  g_object_unref(info);
  return result;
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

namespace {

// Every handler of web addresses but our own, in the desktop's order.
template <typename Visit>
void ForEachBrowser(Visit visit) {
  GList* apps = g_app_info_get_all_for_type("x-scheme-handler/https");
  for (GList* l = apps; l; l = l->next) {
    GAppInfo* info = G_APP_INFO(l->data);
    const char* id = g_app_info_get_id(info);
    const char* name = g_app_info_get_name(info);
    if (!name || (id && std::string(id).rfind("dorv-web", 0) == 0)) continue;
    if (visit(info, std::string(name))) break;
  }
  g_list_free_full(apps, g_object_unref);
}

}  // namespace

std::vector<std::string> WebBrowserNames() {
  std::vector<std::string> names;
  ForEachBrowser([&](GAppInfo*, const std::string& name) {
    names.push_back(name);
    return false;
  });
  return names;
}

bool OpenWithBrowser(const std::string& name, const std::string& uri) {
  bool launched = false;
  ForEachBrowser([&](GAppInfo* info, const std::string& each) {
    if (each != name) return false;
    GList uris = {const_cast<char*>(uri.c_str()), nullptr, nullptr};
    launched = g_app_info_launch_uris(info, &uris, nullptr, nullptr);
    return true;
  });
  return launched;
}

namespace {

// The id of a handler the lookup gave, which it lets go.
std::string TakeID(GAppInfo* info) {
  if (!info) return "";
  const char* id = g_app_info_get_id(info);
  std::string result = id ? id : "";
  g_object_unref(info);
  return result;
}

}  // namespace

std::string DefaultHandlerID(const std::string& scheme) {
  return TakeID(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
}

std::string DefaultTypeHandlerID(const std::string& content_type) {
  return TakeID(g_app_info_get_default_for_type(content_type.c_str(), FALSE));
}

std::vector<std::string> HandlerIDs(const std::string& content_type) {
  std::vector<std::string> ids;
  GList* apps = g_app_info_get_all_for_type(content_type.c_str());
  for (GList* l = apps; l; l = l->next)
    if (const char* id = g_app_info_get_id(G_APP_INFO(l->data)); id && *id) ids.push_back(id);
  g_list_free_full(apps, g_object_unref);
  return ids;
}

std::string HandlerName(const std::string& id) {
  if (id.empty() || id.find('/') != std::string::npos) return "";
  GDesktopAppInfo* info = g_desktop_app_info_new(id.c_str());
  if (!info) return "";
  const char* name = g_app_info_get_name(G_APP_INFO(info));
  std::string result = name ? name : "";
  g_object_unref(info);
  return result;
}

int SetDefaultHandler(const std::string& id, const std::string& content_type) {
  if (id.empty() || id.find('/') != std::string::npos) return -1;
  GDesktopAppInfo* info = g_desktop_app_info_new(id.c_str());
  if (!info) return -1;
  GError* failure = nullptr;
  const bool ok = g_app_info_set_as_default_for_type(G_APP_INFO(info), content_type.c_str(), &failure);
  const int code = ok ? 0 : (failure && failure->code != 0 ? failure->code : 1);
  g_clear_error(&failure);
  g_object_unref(info);
  return code;
}

std::optional<std::string> LauncherValue(const std::filesystem::path& file, const std::string& key) {
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(file.c_str());
  if (!info) return std::nullopt;
  std::optional<std::string> value;
  if (char* text = g_desktop_app_info_get_string(info, key.c_str())) {
    value = text;
    g_free(text);
  }
  g_object_unref(info);
  return value;
}

bool StartLauncher(const std::filesystem::path& file, std::string* error) {
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(file.c_str());
  if (!info) {
    if (error) *error = "the desktop refuses the launcher";
    return false;
  }
  GError* failure = nullptr;
  const bool ok = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &failure);
  if (!ok && error) *error = failure && failure->message ? failure->message : "not started";
  g_clear_error(&failure);
  g_object_unref(info);
  return ok;
}

}  // namespace platform

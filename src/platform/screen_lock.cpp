#include "platform/screen_lock.h"

#include <gio/gio.h>

#include <optional>

#include "platform/guard.h"

namespace platform::screen_lock {
namespace {

constexpr int kCallTimeoutMs = 500;

std::function<bool()>& Hook() {
  static std::function<bool()> hook;
  return hook;
}

GDBusProxy* LogindProxy(const char* path) {
  GError* error = nullptr;
  GDBusProxy* made = g_dbus_proxy_new_for_bus_sync(G_BUS_TYPE_SYSTEM, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START,
                                                   nullptr, "org.freedesktop.login1", path,
                                                   "org.freedesktop.login1.Session", nullptr, &error);
  g_clear_error(&error);
  return made;
}

// logind's object for the session of this process. "auto" names it for every
// call, but changes are signalled on the session's own path: that path is
// looked up once, and its proxy keeps the properties current.
GDBusProxy* SessionProxy() {
  static GDBusProxy* proxy = []() -> GDBusProxy* {
    GDBusProxy* any = LogindProxy("/org/freedesktop/login1/session/auto");
    if (!any) return nullptr;
    GVariant* id = g_dbus_proxy_get_cached_property(any, "Id");
    GDBusProxy* own = nullptr;
    if (id && g_variant_is_of_type(id, G_VARIANT_TYPE_STRING)) {
      GError* error = nullptr;
      GVariant* reply = g_dbus_connection_call_sync(
          g_dbus_proxy_get_connection(any), "org.freedesktop.login1", "/org/freedesktop/login1",
          "org.freedesktop.login1.Manager", "GetSession",
          g_variant_new("(s)", g_variant_get_string(id, nullptr)), G_VARIANT_TYPE("(o)"),
          G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error);
      g_clear_error(&error);
      if (reply) {
        const char* path = nullptr;
        g_variant_get(reply, "(&o)", &path);
        own = LogindProxy(path);
        g_variant_unref(reply);
      }
    }
    if (id) g_variant_unref(id);
    g_object_unref(any);
    return own;
  }();
  return proxy;
}

std::optional<bool> LogindLocked() {
  GDBusProxy* proxy = SessionProxy();
  if (!proxy) return std::nullopt;
  GVariant* value = g_dbus_proxy_get_cached_property(proxy, "LockedHint");
  if (!value) return std::nullopt;
  std::optional<bool> locked;
  if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) locked = g_variant_get_boolean(value);
  g_variant_unref(value);
  return locked;
}

// The screensaver's state: asked once, then followed through ActiveChanged.
struct Saver {
  GDBusProxy* proxy = nullptr;
  std::optional<bool> active;  // absent until the screensaver has answered
};

void SaverSignal(GDBusProxy*, gchar*, gchar* signal, GVariant* parameters, gpointer data) {
  Guard("screensaver signal", [&] {
    if (g_strcmp0(signal, "ActiveChanged") != 0) return;
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
    gboolean active = FALSE;
    g_variant_get(parameters, "(b)", &active);
    static_cast<Saver*>(data)->active = bool(active);
  });
}

Saver& ScreenSaver() {
  static Saver* saver = [] {
    auto* s = new Saver;
    GError* error = nullptr;
    s->proxy = g_dbus_proxy_new_for_bus_sync(
        G_BUS_TYPE_SESSION,
        GDBusProxyFlags(G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START | G_DBUS_PROXY_FLAGS_DO_NOT_LOAD_PROPERTIES),
        nullptr, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
        nullptr, &error);
    g_clear_error(&error);
    if (!s->proxy) return s;
    g_signal_connect(s->proxy, "g-signal", G_CALLBACK(&SaverSignal), s);
    GVariant* reply = g_dbus_proxy_call_sync(s->proxy, "GetActive", nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                             kCallTimeoutMs, nullptr, &error);
    g_clear_error(&error);
    if (reply) {
      if (g_variant_is_of_type(reply, G_VARIANT_TYPE("(b)"))) {
        gboolean active = FALSE;
        g_variant_get(reply, "(b)", &active);
        s->active = bool(active);
      }
      g_variant_unref(reply);
    }
    return s;
  }();
  return *saver;
}

}  // namespace

bool LockedBy(std::optional<bool> logind, std::optional<bool> screensaver) {
  return logind.value_or(false) || screensaver.value_or(false);
}

bool Locked() {
  if (Hook()) return Hook()();
  return LockedBy(LogindLocked(), ScreenSaver().active);
}

namespace testing {
void SetHook(std::function<bool()> hook) { Hook() = std::move(hook); }
}  // namespace testing

}  // namespace platform::screen_lock

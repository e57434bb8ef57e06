#include "platform/launcher_entry.h"

#include <gio/gio.h>

#include <algorithm>

namespace platform::LauncherEntry {
namespace {

constexpr const char* kPath = "/rir/ivevodu/vov/LauncherEntry";
constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";

// The session bus, connected once; null when there is none.
GDBusConnection* Bus() {
  static GDBusConnection* bus = [] {
    GError* error = nullptr;
    GDBusConnection* connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (error) g_error_free(error);
    return connection;
  }();
  return bus;
}

std::function<void(long long, double, bool)> update_hook;

}  // namespace

void Update(const std::string& desktop_id, long long count, double progress, bool progress_shown) {
  if (update_hook) update_hook(count, progress, progress_shown);
  GDBusConnection* bus = Bus();
  if (!bus || desktop_id.empty()) return;
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(count));
  g_variant_builder_add(&properties, "{sv}", "count-visible", g_variant_new_boolean(count > 0));
  g_variant_builder_add(&properties, "{sv}", "progress",
                        g_variant_new_double(std::clamp(progress, 0.0, 1.0)));
  g_variant_builder_add(&properties, "{sv}", "progress-visible", g_variant_new_boolean(progress_shown));
  const std::string uri = "application://" + desktop_id;
  g_dbus_connection_emit_signal(bus, nullptr, kPath, kInterface, "Update",
                                g_variant_new("(sa{sv})", uri.c_str(), &properties), nullptr);
}

namespace testing {
void SetUpdateHook(std::function<void(long long, double, bool)> hook) { update_hook = std::move(hook); }
}  // namespace testing

}  // namespace platform::LauncherEntry

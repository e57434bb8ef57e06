#include "platform/appearance.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/loop.h"
#include "platform/process.h"
#include "support/temp_home.h"
#include "support/waits.h"

namespace {

using platform::AppLook;
using platform::testing::SystemLookSources;

class AppearanceTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::testing::UseRealSystemLook(); }
  // Stand-ins that answer what the test says.
  void Desktop(std::optional<std::uint32_t> portal, std::optional<std::string> gsettings) {
    platform::testing::SetSystemLookSources({[portal] { return portal; }, [gsettings] { return gsettings; }});
  }
};

TEST_F(AppearanceTest, ThePortalDecidesAndGSettingsOnlyWhenThePortalIsSilent) {
  struct Case {
    std::optional<std::uint32_t> portal;
    std::optional<std::string> gsettings;
    bool dark;
  } cases[] = {
      {1u, std::nullopt, true},
      {0u, std::nullopt, false},  // GNOME's light look reports 0
      {2u, std::nullopt, false},
      {7u, std::nullopt, false},   // a value of a later version
      {0u, "prefer-dark", false},  // an answering portal wins
      {1u, "prefer-light", true},
      {std::nullopt, "prefer-dark", true},
      {std::nullopt, "default", false},
      {std::nullopt, "prefer-light", false},
      {std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases) {
    Desktop(c.portal, c.gsettings);
    EXPECT_EQ(platform::SystemPrefersDark(), c.dark)
        << "portal " << (c.portal ? std::to_string(*c.portal) : "silent") << ", gsettings "
        << c.gsettings.value_or("silent");
  }
  platform::testing::SetSystemLookSources({});  // readers that are not there at all
  EXPECT_FALSE(platform::SystemPrefersDark());
}

TEST_F(AppearanceTest, TheAppFollowsTheDesktopOnlyWhenAskedTo) {
  Desktop(1u, std::nullopt);
  platform::SetAppLook(AppLook::Light);
  EXPECT_FALSE(platform::AppDrawsDark());
  EXPECT_TRUE(platform::SystemPrefersDark());
  EXPECT_FALSE(platform::AppDrawsDark());  // a reading does not move a fixed look

  platform::SetAppLook(AppLook::System);
  EXPECT_TRUE(platform::AppDrawsDark());  // read at once
  Desktop(0u, std::nullopt);
  EXPECT_TRUE(platform::AppDrawsDark());
  EXPECT_FALSE(platform::SystemPrefersDark());
  EXPECT_FALSE(platform::AppDrawsDark());  // and at every later reading

  platform::SetAppLook(AppLook::Dark);
  EXPECT_TRUE(platform::AppDrawsDark());
  EXPECT_EQ(platform::CurrentAppLook(), AppLook::Dark);
}

// The real readers, with no portal on the bus and the schemas the test provides:
// a missing schema or key is no answer, never an abort.
class RealReadersTest : public ::testing::Test {
 protected:
  void Use(const char* schema_xml) {
    auto folder = home.Root() / "schemas";
    std::filesystem::create_directories(folder);
    auto empty = home.Root() / "no-data";
    std::filesystem::create_directories(empty);
    if (schema_xml) {
      testsupport::WriteText(folder / "test.gschema.xml", schema_xml);
      auto made = platform::process::Run({"glib-compile-schemas", folder.string()});
      ASSERT_TRUE(made.ok()) << made.err;
    }
    setenv("GSETTINGS_SCHEMA_DIR", folder.c_str(), 1);
    setenv("XDG_DATA_DIRS", empty.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home.Root() / "no-bus").string()).c_str(), 1);
    platform::testing::UseRealSystemLook();
  }
  testsupport::TempHome home;
};

const char kEnum[] =
    "<enum id='org.gnome.desktop.GDesktopColorScheme'><value nick='default' value='0'/>"
    "<value nick='prefer-dark' value='1'/><value nick='prefer-light' value='2'/></enum>";

TEST_F(RealReadersTest, NoSchemaMeansLight) {
  Use(nullptr);
  EXPECT_FALSE(platform::SystemPrefersDark());
}

TEST_F(RealReadersTest, ASchemaWithoutTheKeyMeansLight) {
  Use("<schemalist><schema id='org.gnome.desktop.interface' path='/org/gnome/desktop/interface/'>"
      "<key name='gtk-theme' type='s'><default>'Adwaita'</default></key></schema></schemalist>");
  EXPECT_FALSE(platform::SystemPrefersDark());
}

TEST_F(RealReadersTest, PreferDarkInGSettingsMeansDark) {
  Use((std::string("<schemalist>") + kEnum +
       "<schema id='org.gnome.desktop.interface' path='/org/gnome/desktop/interface/'>"
       "<key name='color-scheme' "
       "enum='org.gnome.desktop.GDesktopColorScheme'><default>'prefer-dark'</default>"
       "</key></schema></schemalist>")
          .c_str());
  EXPECT_TRUE(platform::SystemPrefersDark());
}

// The desktop's change reaches the watch through GSettings' own signal, with no
// reading in between; another object on the same settings makes the change.
TEST_F(RealReadersTest, AChangeOfGSettingsIsToldWithoutPolling) {
  Use((std::string("<schemalist>") + kEnum +
       "<schema id='org.gnome.desktop.interface' path='/org/gnome/desktop/interface/'>"
       "<key name='color-scheme' "
       "enum='org.gnome.desktop.GDesktopColorScheme'><default>'default'</default>"
       "</key></schema></schemalist>")
          .c_str());
  int told = 0;
  platform::WatchSystemLook([&told] { ++told; });
  EXPECT_FALSE(platform::SystemPrefersDark());
  platform::DrainPendingEvents();
  EXPECT_EQ(told, 0);

  GSettings* desktop = g_settings_new("org.gnome.desktop.interface");
  g_settings_set_string(desktop, "color-scheme", "prefer-dark");
  EXPECT_TRUE(platform::RunLoopUntil([&told] { return told > 0; }, testsupport::kWaitMs));
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(platform::SystemPrefersDark());
  g_object_unref(desktop);
}

// The settings portal's signal reaches the watch: a connection of the test's
// own takes the portal's name on the session bus and says the colour scheme
// changed, as the desktop's portal does; a change of another setting is not told.
TEST(PortalSignalTest, TheColourSchemeSignalOfThePortalIsTold) {
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!address) GTEST_SKIP() << "no session bus: " << error->message;
  GDBusConnection* portal = g_dbus_connection_new_for_address_sync(
      address, static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  g_free(address);
  ASSERT_TRUE(portal) << error->message;
  GVariant* owned = g_dbus_connection_call_sync(
      portal, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  ASSERT_TRUE(owned) << error->message;
  guint32 reply = 0;
  g_variant_get(owned, "(u)", &reply);
  g_variant_unref(owned);
  if (reply != 1) GTEST_SKIP() << "a portal already runs on this bus";

  int told = 0;
  platform::WatchSystemLook([&told] { ++told; });
  // Every signal of the portal, seen after the watch's own: once both are seen, the watch has had them.
  int seen = 0;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  ASSERT_TRUE(bus);
  const guint all = g_dbus_connection_signal_subscribe(
      bus, "org.freedesktop.portal.Desktop", "org.freedesktop.portal.Settings", "SettingChanged", nullptr, nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer data) {
        ++*static_cast<int*>(data);
      },
      &seen, nullptr);
  // The bus takes a connection's messages in order: once it answers this call,
  // both subscriptions' match rules are in place and no signal can slip past.
  GVariant* id = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                             "org.freedesktop.DBus", "GetId", nullptr, G_VARIANT_TYPE("(s)"),
                                             G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  ASSERT_TRUE(id) << error->message;
  g_variant_unref(id);
  auto say = [portal](const char* key) {
    g_dbus_connection_emit_signal(portal, nullptr, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                  "SettingChanged",
                                  g_variant_new("(ssv)", "org.freedesktop.appearance", key, g_variant_new_uint32(1)),
                                  nullptr);
    g_dbus_connection_flush_sync(portal, nullptr, nullptr);
  };
  say("accent-color");
  say("color-scheme");
  EXPECT_TRUE(platform::RunLoopUntil([&seen] { return seen >= 2; }, testsupport::kWaitMs));
  EXPECT_EQ(told, 1);
  g_dbus_connection_signal_unsubscribe(bus, all);
  g_object_unref(bus);
  g_object_unref(portal);
}

}  // namespace

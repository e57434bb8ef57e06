#include "core/settings_notify.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/main_windows.h"
#include "core/site_lists.h"
#include "support/stand_in_window.h"

namespace {

using StandIn = testsupport::StandInWindow;

TEST(SettingsNotifyTest, EachNotificationReachesEveryMainWindowOnce) {
  StandIn browser1, browser2, privateWindow;
  Settings::NotifyAppearanceChanged();
  Settings::NotifyThemeFrame();
  Settings::NotifyDevChanged();
  Settings::NotifyToolbarChanged();
  Settings::NotifyFavoritesChanged();
  for (auto* w : {&browser1, &browser2, &privateWindow})
    EXPECT_EQ(w->calls, "appearance theme dev toolbar favorites");
}

TEST(SettingsNotifyTest, WithoutWindowsNothingHappens) {
  EXPECT_EQ(MainWindows::Count(), 0u);
  Settings::NotifyFavoritesChanged();
  EXPECT_EQ(Settings::SleepingTotal(), 0);
}

TEST(SettingsNotifyTest, AWindowThatGoesDuringTheWalkEndsItSafely) {
  auto first = std::make_unique<StandIn>();
  auto second = std::make_unique<StandIn>();
  auto third = std::make_unique<StandIn>();
  StandIn* leaving = second.get();
  second->during = [&] { MainWindows::Leave(leaving); };
  Settings::NotifyToolbarChanged();
  EXPECT_EQ(first->calls, "toolbar");
  EXPECT_EQ(second->calls, "toolbar");
  EXPECT_EQ(MainWindows::Count(), 2u);
  second.reset();
  Settings::NotifyToolbarChanged();
  EXPECT_EQ(first->calls, "toolbar toolbar");
}

TEST(SettingsNotifyTest, SleepingTabsAreCountedOverAllMainWindows) {
  StandIn a(2), b(0), c(3);
  EXPECT_EQ(Settings::SleepingTotal(), 5);
}

}  // namespace

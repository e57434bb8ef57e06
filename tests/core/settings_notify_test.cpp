#include "core/settings_notify.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/main_windows.h"
#include "core/settings.h"

namespace {

// A main window as the notifications see it.
class StandIn : public MainWindowHooks {
 public:
  explicit StandIn(int sleeping = 0) : sleeping_(sleeping) { MainWindows::Join(this); }
  ~StandIn() override { MainWindows::Leave(this); }
  void RefreshAppearance() override { Count("appearance"); }
  void RefreshTheme() override { Count("theme"); }
  void RefreshDevSettings() override { Count("dev"); }
  void ToolbarChanged() override { Count("toolbar"); }
  void RefreshFavorites() override { Count("favorites"); }
  int SleepingCount() override { return sleeping_; }

  std::string calls;
  std::function<void()> during;  // runs inside the refresh

 private:
  void Count(const char* what) {
    calls += calls.empty() ? what : std::string(" ") + what;
    if (during) during();
  }
  int sleeping_;
};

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

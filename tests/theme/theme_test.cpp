#include "theme/theme.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/settings_look.h"
#include "platform/appearance.h"
#include "platform/loop.h"
#include "support/stand_in_window.h"
#include "support/virtual_clock.h"

namespace {

using testsupport::StandInWindow;
using testsupport::VirtualClock;

// The smoothstep curve expected of the fade, for t from 0 up. It is capped at 1 because the last
// frame falls after the nominal end, at 256 of 250 ms.
double Smooth(double t) {
  t = t > 1 ? 1 : t;
  return t * t * (3 - 2 * t);
}

// The desktop's look, as the test sets it; no bus is asked.
class ThemeFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source answers 1 for a dark desktop and 0 for a light one. The lambda holds this
    // fixture's address, so TearDown has to replace it before the fixture is destroyed.
    platform::testing::SetSystemLookSources(
        {[this]() -> std::optional<std::uint32_t> {
           ++reads;
           return systemDark ? 1u : 0u;
         },
         {}});
  }
  void TearDown() override { platform::testing::UseRealSystemLook(); }

  // Every frame's mix and the notifications, as the window saw them.
  void Record(StandInWindow& w) {
    // The hook runs when calls already ends with the current notification, so looking at the last
    // five letters picks out the frames and leaves "appearance" aside. The length test comes first
    // because size() - 5 would wrap around on a shorter string.
    w.during = [this, &w] {
      if (w.calls.size() >= 5 && w.calls.compare(w.calls.size() - 5, 5, "theme") == 0)
        mixes.push_back(Theme::FadeMix());
    };
  }

  bool systemDark = false;
  int reads = 0;  // how often the desktop was asked
  std::vector<double> mixes;
  VirtualClock clock;
};

TEST_F(ThemeFadeTest, SetupTakesTheLookAtOnceWithoutFadeOrNotification) {
  struct Case {
    const char* mode;
    bool system;
    bool dark;
    // The mode is read ignoring letter case, and an unknown one such as "sepia" behaves like
    // "auto" and follows the desktop.
    platform::AppLook look;
  } cases[] = {
      {"dark", false, true, platform::AppLook::Dark},    {"Dark", false, true, platform::AppLook::Dark},
      {"light", true, false, platform::AppLook::Light},  {"auto", true, true, platform::AppLook::System},
      {"auto", false, false, platform::AppLook::System}, {"sepia", true, true, platform::AppLook::System},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.system ? " on a dark desktop" : " on a light desktop"));
    // Created before Setup, so that it would log any notification Setup sent.
    StandInWindow window;
    Settings::Look().ThemeMode = c.mode;
    systemDark = c.system;
    Theme::Setup();
    EXPECT_EQ(Theme::FadeMix(), c.dark ? 1.0 : 0.0);
    EXPECT_EQ(Theme::IsDark(), c.dark);
    EXPECT_EQ(platform::CurrentAppLook(), c.look);
    EXPECT_EQ(platform::AppDrawsDark(), c.dark);
    EXPECT_EQ(window.calls, "");
    EXPECT_EQ(platform::virtual_clock::PendingCount(), 0u);
  }
}

TEST_F(ThemeFadeTest, AChangeFadesOverSixteenFramesAlongSmoothstepThenRefreshesOnce) {
  Settings::Look().ThemeMode = "light";
  Theme::Setup();
  StandInWindow window;
  Record(window);

  Settings::Look().ThemeMode = "dark";
  Theme::Refresh();
  EXPECT_EQ(window.calls, "appearance");  // the old look's colours, before any frame
  EXPECT_EQ(Theme::FadeMix(), 0.0);
  // What pages are told switches at once, although the mix has not moved yet.
  EXPECT_TRUE(platform::AppDrawsDark());

  clock.Advance(1000);
  std::string expected = "appearance";
  for (int i = 0; i < 16; ++i) expected += " theme";
  EXPECT_EQ(window.calls, expected + " appearance");
  // 250 / 16 is 15.6, so the fade needs 16 frames. The first has t = 0.064 and a mix of about
  // 0.012. The loop leaves out the last frame, which must be exactly 1 and is checked on its own.
  ASSERT_EQ(mixes.size(), 16u);
  for (std::size_t k = 0; k + 1 < mixes.size(); ++k)
    EXPECT_DOUBLE_EQ(mixes[k], Smooth(16.0 * static_cast<double>(k + 1) / 250.0)) << "frame " << k + 1;
  EXPECT_EQ(mixes.back(), 1.0);  // the frame at 256 ms, the first at or after 250 ms
  EXPECT_EQ(Theme::FadeMix(), 1.0);
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 0u);  // the fade's timer is off again
}

TEST_F(ThemeFadeTest, PicturesSwitchAtTheMidpointNotWhenTheFadeStarts) {
  Settings::Look().ThemeMode = "light";
  Theme::Setup();
  Settings::Look().ThemeMode = "dark";
  Theme::Refresh();
  EXPECT_FALSE(Theme::IsDark());
  EXPECT_TRUE(Theme::DarkInForce());
  // Frame 7 gives a mix of about 0.42 and frame 8 about 0.52, so IsDark changes between them,
  // while DarkInForce has named the target since Refresh.
  clock.Advance(112);  // t = 0.448
  EXPECT_FALSE(Theme::IsDark());
  clock.Advance(16);  // t = 0.512
  EXPECT_TRUE(Theme::IsDark());
}

TEST_F(ThemeFadeTest, AChangeDuringAFadeStartsAFullFadeFromTheMixReached) {
  Settings::Look().ThemeMode = "light";
  Theme::Setup();
  StandInWindow window;
  Record(window);
  Settings::Look().ThemeMode = "dark";
  Theme::Refresh();
  clock.Advance(128);
  // About 0.518, just past the midpoint, which is why IsDark stays true right after the turn back.
  double reached = Theme::FadeMix();
  EXPECT_DOUBLE_EQ(reached, Smooth(128.0 / 250));

  mixes.clear();
  window.calls.clear();
  Settings::Look().ThemeMode = "light";
  Theme::Refresh();
  EXPECT_EQ(window.calls, "appearance");
  EXPECT_EQ(Theme::FadeMix(), reached);
  EXPECT_TRUE(Theme::IsDark());  // still above the midpoint
  EXPECT_FALSE(Theme::DarkInForce());
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 1u);  // one fade timer, not two

  clock.Advance(1000);
  // Frames go on every 16 ms; the new fade ends at the first at or after 128 + 250 ms.
  ASSERT_EQ(mixes.size(), 16u);
  // The new fade takes the full 250 ms over the shorter distance from the mix reached to 0, so its
  // first frame is about 0.518 x (1 - 0.012) = 0.512. It starts at 128 ms and ends at 384 ms,
  // again after 16 frames.
  for (std::size_t k = 0; k + 1 < mixes.size(); ++k)
    EXPECT_DOUBLE_EQ(mixes[k], reached - Smooth(16.0 * static_cast<double>(k + 1) / 250) * reached);
  EXPECT_EQ(mixes.back(), 0.0);
  EXPECT_EQ(clock.Micros(), 1128 * 1000);
  EXPECT_EQ(window.calls.substr(window.calls.size() - 10), "appearance");
  EXPECT_FALSE(Theme::IsDark());
}

TEST_F(ThemeFadeTest, ChoosingTheLookTheDesktopAlreadyShowsFadesNothingButStillNotifies) {
  Settings::Look().ThemeMode = "auto";
  systemDark = true;
  Theme::Setup();
  StandInWindow window;
  Settings::Look().ThemeMode = "dark";
  Theme::Refresh();
  clock.Advance(1000);
  // The mix is already at its target, so there are no frames and the single notification is the
  // whole change.
  EXPECT_EQ(window.calls, "appearance");
  EXPECT_EQ(Theme::FadeMix(), 1.0);
}

TEST_F(ThemeFadeTest, TheWatchFollowsTheDesktopOnlyWhileTheChoiceIsAuto) {
  Settings::Look().ThemeMode = "auto";
  Theme::Setup();
  Theme::StartWatch();
  // A second start must not register a second watch: the change below has to reach the window
  // exactly once.
  Theme::StartWatch();
  StandInWindow window;

  // Between two changes the desktop is never asked, and nothing waits on the clock.
  systemDark = true;
  reads = 0;
  clock.Advance(60000);
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 0u);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(window.calls, "");
  platform::testing::TellSystemLookChanged();
  EXPECT_EQ(window.calls, "appearance");
  EXPECT_TRUE(platform::AppDrawsDark());  // pages follow the desktop at once
  clock.Advance(300);
  EXPECT_EQ(Theme::FadeMix(), 1.0);

  for (const char* fixed : {"light", "LIGHT"}) {
    window.calls.clear();
    Settings::Look().ThemeMode = fixed;
    // The first pass fades from dark to light, so the clock runs past the 256 ms and the log is
    // cleared before the desktop changes. The second pass turns the desktop dark while the choice
    // stays light.
    Theme::Refresh();
    clock.Advance(300);
    window.calls.clear();
    systemDark = !systemDark;
    platform::testing::TellSystemLookChanged();
    clock.Advance(4000);
    EXPECT_EQ(window.calls, "") << fixed;
    EXPECT_FALSE(Theme::SystemChanged()) << fixed;
    EXPECT_EQ(Theme::FadeMix(), 0.0) << fixed;
    EXPECT_FALSE(platform::AppDrawsDark()) << fixed;
  }
}

TEST_F(ThemeFadeTest, ADarkDesktopSeenBeforeSetupFadesNothingUntilSetupJumps) {
  Settings::Look().ThemeMode = "auto";
  systemDark = true;
  StandInWindow window;
  // Before Setup a change of the desktop updates the target and notifies, but starts no timer, so
  // the mix stays at 0 until Setup makes it jump without a second notification.
  Theme::WatchTick();
  EXPECT_TRUE(Theme::DarkInForce());
  EXPECT_EQ(window.calls, "appearance");
  clock.Advance(1000);
  EXPECT_EQ(Theme::FadeMix(), 0.0);
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 0u);
  Theme::Setup();
  EXPECT_EQ(Theme::FadeMix(), 1.0);
  EXPECT_EQ(window.calls, "appearance");
}

TEST_F(ThemeFadeTest, AWindowThatFailsAFrameCannotKeepTheFadeRunning) {
  Settings::Look().ThemeMode = "light";
  Theme::Setup();
  StandInWindow window;
  // Throws in every frame. The exception must not leave Advance, and the fade still has to reach
  // its end and stop its timer.
  window.during = [&] {
    if (window.calls.size() >= 5 && window.calls.compare(window.calls.size() - 5, 5, "theme") == 0)
      throw std::runtime_error("paint failed");
  };
  Settings::Look().ThemeMode = "dark";
  Theme::Refresh();
  clock.Advance(1000);
  EXPECT_EQ(Theme::FadeMix(), 1.0);
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 0u);
}

}  // namespace

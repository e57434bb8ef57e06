// The main window's own title bar and chrome background, as the settings ask
// and the window allows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/settings_look.h"
#include "platform/snapshot.h"
#include "support/colours.h"
#include "support/main_window_probe.h"
#include "tabs/tab_strip.h"
#include "webapps/webapps.h"
#include "window/main_window_fixture.h"

namespace {

using platform::Color;
using platform::Rect;
using platform::Size;

class MainWindowStyleTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  // The current tab's page fills the window below the chrome.
  static void ExpectPageBelowChrome(MainWindow* window) {
    const Size size = window->ContentSize();
    const int top = window->ContentTop();
    EXPECT_EQ(window->CurrentTab()->Web().Frame(), (Rect{0, top, size.width, size.height - top}));
  }
  static bool Near(Color a, Color b, int by) { return testsupport::Near(a, b, by); }
};

TEST_F(MainWindowStyleTest, ABrowserWindowOpensWithOurTitleBarAndTheSettingTakesItAwayAndBack) {
  server_.Route("/red", testsupport::ColouredPage("red", "#cc0000"));
  MainWindow* window = MainWindowFixture::Open(server_.URL("/red"));
  WaitLoaded(window, server_.URL("/red"));
  EXPECT_TRUE(window->OwnTitleBar());
  EXPECT_EQ(window->ContentSize(), (Size{1100, 760}));
  // The window buttons lie in the tab strip's free corner, over the chrome.
  platform::Picture shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = platform::SnapshotContent(*window);
    return !shot.IsEmpty() && shot.PixelAt(500, 20) == Color::Hex(0xF3F3F6) &&
           !Near(shot.PixelAt(20, 20), Color::Hex(0xF3F3F6), 30);
  }));
  if (const char* folder = std::getenv("DORV_WINDOW_SHOT"))  // for a look by eye
    std::ofstream(std::string(folder) + "/title_bar.png", std::ios::binary) << shot.EncodePNG();
  for (int x : {20, 40, 60}) EXPECT_FALSE(Near(shot.PixelAt(x, 20), Color::Hex(0xF3F3F6), 30)) << x;
  EXPECT_EQ(shot.PixelAt(73, 20), Color::Hex(0xF3F3F6));  // between the buttons and the first tab

  // Off: the standard title bar comes at once and takes its room from the content.
  Settings::Look().IntegratedTitleBar = false;
  window->RefreshAppearance();
  EXPECT_FALSE(window->OwnTitleBar());
  ASSERT_TRUE(WaitUntil([&] { return window->ContentSize().height < 760; }));
  clock_.Advance(80);  // the layout after the title bar
  Settle();
  ExpectPageBelowChrome(window);
  // ...and on the screen: the page is painted right below the chrome down to the bottom.
  const int top = window->ContentTop();
  EXPECT_TRUE(WaitUntil([&] {
    shot = platform::SnapshotContent(*window);
    return shot.PixelAt(500, top + 4) == Color::Hex(0xCC0000) &&
           shot.PixelAt(500, window->ContentSize().height - 4) == Color::Hex(0xCC0000);
  })) << "the page is not where the layout put it";
  // Our buttons are gone: the first tab now starts 6 px from the left.
  EXPECT_EQ(MainWindowProbe::Strip(*window).Pad(), 6);

  Settings::Look().IntegratedTitleBar = true;
  window->RefreshAppearance();
  EXPECT_TRUE(window->OwnTitleBar());
  ASSERT_TRUE(WaitUntil([&] { return window->ContentSize() == Size{1100, 760}; }));
  clock_.Advance(80);
  Settle();
  ExpectPageBelowChrome(window);

  // A window that has begun closing takes no new look.
  MainWindowProbe::SetClosed(*window, true);
  Settings::Look().IntegratedTitleBar = false;
  window->RefreshAppearance();
  EXPECT_TRUE(window->OwnTitleBar());
}

TEST_F(MainWindowStyleTest, WithGlassAskedForThePagesStillStartBelowTheSolidChrome) {
  Settings::Look().GlassEffect = true;
  MainWindow* window = Open();
  window->NewTab("");
  window->RefreshAppearance();
  EXPECT_TRUE(MainWindowProbe::Controls(*window).GlassHost.IsVisible());
  EXPECT_EQ(MainWindowProbe::Controls(*window).GlassHost.Frame().height, window->ContentTop());
  ExpectPageBelowChrome(window);
  // The chrome's background paints its solid colour.
  ASSERT_TRUE(WaitUntil([&] {
    platform::Picture shot = platform::SnapshotContent(*window);
    return !shot.IsEmpty() && shot.PixelAt(700, 20) == Color::Hex(0xF3F3F6);
  }));
}

TEST_F(MainWindowStyleTest, AWebAppWindowTakesNeitherOurTitleBarNorTheChromeBackground) {
  Settings::Look().GlassEffect = true;
  Settings::Look().IntegratedTitleBar = true;
  server_.Route("/app", {.body = "<!doctype html><title>Courrier</title>"});
  WebApps::testing::AddInstalled("courrier", "Courrier", server_.URL("/app"));
  MainWindow* window = OpenWith({.app = "courrier"});
  ASSERT_EQ(window->WebAppID(), "courrier");
  EXPECT_FALSE(window->OwnTitleBar());
  window->RefreshAppearance();
  EXPECT_FALSE(window->OwnTitleBar());
  EXPECT_FALSE(MainWindowProbe::Controls(*window).GlassHost.IsVisible());
}

}  // namespace

// The veil of a private window on a real window: when it plays, what it
// covers, and how the window closes behind it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dialogs.h"
#include "platform/snapshot.h"
#include "platform/window_controls.h"
#include "window/main_window_fixture.h"
#include "support/main_window_probe.h"

namespace {

using platform::Color;
using platform::Rect;

class MainWindowVeilTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  static bool VeilOnTop(MainWindow* window) {
    std::vector<platform::ControlHandle> controls = platform::ControlsOf(*window);
    return !controls.empty() && &controls.back().view() == &MainWindowProbe::Controls(*window).PrivateVeil;
  }
  static Rect Whole(MainWindow* window) {
    return {0, 0, window->ContentSize().width, window->ContentSize().height};
  }
};

TEST_F(MainWindowVeilTest, APrivateWindowPlaysItsOpeningVeilOverEverythingAndKeepsItsTab) {
  MainWindow* window = Open(true);
  ASSERT_TRUE(window->PrivateWindow());
  EXPECT_FALSE(MainWindowProbe::Controls(*window).PrivateVeil.IsVisible());
  clock_.Advance(159);
  EXPECT_FALSE(window->Veil().PVRunning);
  clock_.Advance(1);  // 160 ms after the first tab
  EXPECT_TRUE(window->Veil().PVRunning);
  EXPECT_EQ(window->Veil().PVMode, "on");
  EXPECT_TRUE(MainWindowProbe::Controls(*window).PrivateVeil.IsVisible());
  EXPECT_EQ(MainWindowProbe::Controls(*window).PrivateVeil.Frame(), Whole(window));
  EXPECT_TRUE(VeilOnTop(window)) << "the veil lies above the tab's web view";

  // Halfway: the dark wash over the page and the chrome.
  clock_.Advance(850);
  EXPECT_NEAR(window->Veil().PVProgress, 0.5, 0.01);
  platform::Picture shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = platform::SnapshotContent(*window);
    if (shot.IsEmpty()) return false;
    Color page = shot.PixelAt(1000, 700), chrome = shot.PixelAt(700, 20);
    return page.Red() < 40 && page.Blue() < 80 && chrome.Red() < 40 && chrome.Blue() < 80;
  }));
  if (const char* folder = std::getenv("DORV_WINDOW_SHOT"))  // for a look by eye
    std::ofstream(std::string(folder) + "/private_veil.png", std::ios::binary) << shot.EncodePNG();

  // A resize keeps it on the whole content.
  window->Resize(900, 640);
  ASSERT_TRUE(WaitUntil([&] { return window->ContentSize() == platform::Size{900, 640}; }));
  EXPECT_EQ(MainWindowProbe::Controls(*window).PrivateVeil.Frame(), (Rect{0, 0, 900, 640}));

  clock_.Advance(862);  // the first step at or after 1.7 s
  EXPECT_FALSE(window->Veil().PVRunning);
  EXPECT_FALSE(MainWindowProbe::Controls(*window).PrivateVeil.IsVisible());
  EXPECT_FALSE(window->Veil().StepPending());
  Settle();
  EXPECT_FALSE(window->IsClosed());
  EXPECT_EQ(window->Tabs().Count(), 1);
}

TEST_F(MainWindowVeilTest, ACloseDuringTheOpeningVeilTurnsItIntoTheClosingVeilAndTheWindowGoesAfterIt) {
  MainWindow* window = Open(true);
  clock_.Advance(160 + 400);
  ASSERT_EQ(window->Veil().PVMode, "on");
  window->RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::PrivateClosing(*window); }));
  EXPECT_EQ(window->Veil().PVMode, "off");
  EXPECT_EQ(window->Veil().PVProgress, 0);
  EXPECT_TRUE(VeilOnTop(window));
  clock_.Advance(1344);
  Settle();
  EXPECT_FALSE(window->IsClosed());
  EXPECT_FALSE(window->IsClosing());
  clock_.Advance(16);  // 1.35 s: the window's close is asked again and goes through
  ASSERT_TRUE(WaitUntil([&] { return window->IsClosed(); }));
}

TEST_F(MainWindowVeilTest, ASecondCloseDuringTheClosingVeilClosesAtOnce) {
  MainWindow* window = Open(true);
  window->RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return window->Veil().PVRunning && window->Veil().PVMode == "off"; }));
  // Closed early, the window plays no opening veil over its closing one.
  clock_.Advance(300);
  EXPECT_EQ(window->Veil().PVMode, "off");
  window->RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return window->IsClosed(); }));
  clock_.Advance(100);  // a step still due finds the window gone
  Settle();
}

TEST_F(MainWindowVeilTest, UnavailablePrivateBrowsingAlertsOnceAndTheWindowLeavesThroughItsClosingVeilOnly) {
  int alerts = 0;
  platform::dialogs::testing::SetAlertHook([&](const std::string& message) {
    ++alerts;
    EXPECT_NE(message.find("La navigation privée n'est pas disponible."), std::string::npos) << message;
  });
  MainWindow* window = Open(true);
  window->PrivateUnavailable();
  window->PrivateUnavailable();
  EXPECT_EQ(alerts, 1);
  EXPECT_TRUE(MainWindowProbe::PrivateFailed(*window));
  clock_.Advance(1);  // the self-close, 1 ms later: a private window plays its closing veil
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::PrivateClosing(*window); }));
  EXPECT_EQ(window->Veil().PVMode, "off");
  clock_.Advance(200);  // past the opening veil's moment: it does not play
  EXPECT_EQ(window->Veil().PVMode, "off");
  clock_.Advance(1200);
  ASSERT_TRUE(WaitUntil([&] { return window->IsClosed(); }));
  platform::dialogs::testing::SetAlertHook(nullptr);
}

TEST_F(MainWindowVeilTest, TheCommandToCloseTakesOneMillisecondAndNothingOnceClosing) {
  MainWindow* window = Open();
  window->CloseSelfWindow();
  Settle();
  EXPECT_FALSE(window->IsClosed());
  clock_.Advance(1);
  ASSERT_TRUE(WaitUntil([&] { return window->IsClosed(); }));

  MainWindow* other = Open();
  MainWindowProbe::SetClosed(*other, true);
  other->CloseSelfWindow();
  clock_.Advance(1);
  Settle();
  EXPECT_FALSE(other->IsClosed());
}

}  // namespace

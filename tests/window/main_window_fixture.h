#pragma once
// Real main windows on a display of the test's own (the screen is read back),
// on the virtual clock, in French, with a loopback server for pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings.h"
#include "platform/loop.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/private_display.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace testsupport {

class MainWindowFixture : public DisplayTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(UsePrivateDisplay(&error, "1400x1000x24")) << error;
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Settings::Load();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::AppLanguage = "fr";
    Settings::BlockAds = false;
    Settings::HttpsOnly = false;
    Settings::ShowFavBar = false;
    Settings::WinLeft = 40;
    Settings::WinTop = 30;
    Settings::WinWidth = 1100;
    Settings::WinHeight = 760;
  }

  void TearDown() override {
    for (MainWindow* window : windows_)
      if (Alive(window)) window->Close();
    clock_.Advance(10);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }

  static bool Alive(MainWindow* window) {
    for (std::size_t i = 0; i < MainWindows::Count(); ++i)
      if (MainWindows::At(i) == window) return true;
    return false;
  }

  // Opens a main window (private when asked) and waits until it is shown
  // with its first tab's page.
  MainWindow* Open(bool is_private = false) {
    Settings::PendingPrivate = is_private;
    MainWindow* window = MainWindow::Open();
    windows_.push_back(window);
    EXPECT_TRUE(WaitUntil([&] { return window->IsVisible() && window->ContentSize().width > 1; }));
    EXPECT_TRUE(WaitUntil([&] {
      BrowserTab* tab = window->CurrentTab();
      return tab && !tab->PageURL.empty() && !tab->IsLoading;
    }));
    return window;
  }

  // Turns the loop a moment with the clock standing still.
  void Settle(int ms = 100) {
    WaitUntil([] { return false; }, ms);
  }

  VirtualClock clock_;
  LoopbackServer server_;
  std::vector<MainWindow*> windows_;
};

}  // namespace testsupport

#pragma once
// Real main windows under Xvfb, in French, with a loopback server of the
// test's own and the virtual clock for the windows' timers. Every main window
// still open is closed after the test.

#include <string>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/settings.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace testsupport {

class MainWindowFixture : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Settings::Load();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::AppLanguage = "fr";
    Settings::BlockAds = false;
    Settings::HttpsOnly = false;
  }

  void TearDown() override {
    for (std::size_t i = MainWindows::Count(); i-- > 0;)
      if (auto* window = dynamic_cast<MainWindow*>(MainWindows::At(i))) window->Close();
    clock_.Advance(10);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }

  // Opens a main window (with `handed` as its first tab when given) and waits until it is shown.
  MainWindow* Open(const std::string& handed = "") {
    Settings::PendingDetachURL = handed;
    MainWindow* window = MainWindow::Open();
    EXPECT_TRUE(WaitUntil([&] { return window->IsVisible() && window->ContentSize().width > 1; }));
    return window;
  }

  static bool Loaded(BrowserTab* tab, const std::string& url) {
    return tab && tab->PageURL == url && !tab->IsLoading && !tab->PageTitle.empty();
  }

  // Waits until the window's current tab shows url, loaded and titled.
  void WaitLoaded(MainWindow* window, const std::string& url) {
    ASSERT_TRUE(WaitUntil([&] { return Loaded(window->CurrentTab(), url); }));
  }

  VirtualClock clock_;
  LoopbackServer server_;
};

}  // namespace testsupport

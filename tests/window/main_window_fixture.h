#pragma once
// Real main windows under Xvfb, in French, with a loopback server of the
// test's own and the virtual clock for the windows' timers. Every main window
// still open is closed after the test.

#include <string>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "core/settings_privacy.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/profile_stores.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace testsupport {

// A colour as "r,g,b", for failure messages.
inline std::string Rgb(platform::Color c) {
  return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
}

// A page of one colour filling the view, with its title.
inline Response ColouredPage(const std::string& title, const std::string& colour) {
  return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>" + title +
                  "</title></head><body style='margin:0;background:" + colour + "'></body></html>"};
}

class MainWindowFixture : public DisplayTest {
 protected:
  // Tests that read the screen back get a display of their own: on the
  // shared one, other tests' windows may cover theirs.
  explicit MainWindowFixture(bool own_display = false, const char* screen = "1400x1000x24")
      : DisplayTest(own_display ? screen : nullptr) {}

  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Settings::Load();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    Settings::Privacy().BlockAds = false;
    Settings::Privacy().HttpsOnly = false;
  }

  void TearDown() override {
    for (std::size_t i = MainWindows::Count(); i-- > 0;)
      if (auto* window = dynamic_cast<MainWindow*>(MainWindows::At(i))) window->Close();
    clock_.Advance(settle_ms_);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }

  // Opens a main window (with `handed` as its first tab when given) and waits until it is shown.
  MainWindow* Open(const std::string& handed = "") { return OpenWith({.first_url = handed}); }
  MainWindow* OpenWith(const WindowOptions& options) {
    MainWindow* window = MainWindow::Open(testsupport::TestProfile(), options);
    EXPECT_TRUE(WaitUntil([&] { return window->IsVisible() && window->ContentSize().width > 1; }));
    return window;
  }

  // Whether the window is still one of the open main windows.
  static bool Alive(const MainWindow* window) {
    for (std::size_t i = 0; i < MainWindows::Count(); ++i)
      if (MainWindows::At(i) == window) return true;
    return false;
  }

  static bool Loaded(BrowserTab* tab, const std::string& url) {
    return tab && tab->State().PageURL() == url && !tab->State().IsLoading() && !tab->State().PageTitle().empty();
  }

  // Waits until the window's current tab shows url, loaded and titled.
  void WaitLoaded(MainWindow* window, const std::string& url) {
    ASSERT_TRUE(WaitUntil([&] { return Loaded(window->CurrentTab(), url); }));
  }

  // Turns the loop a moment with the clock standing still: for checks that something does NOT
  // happen (a slow machine only makes them pass more easily), never as a wait for a state.
  void Settle(int ms = 100) {
    WaitUntil([] { return false; }, ms);
  }

  VirtualClock clock_;
  LoopbackServer server_;
  int settle_ms_ = 10;  // how far the clock moves after the windows closed
};

// The same on a display of the test's own, larger than a window, so that the
// screen can be read back; windows open at 40, 30 without the favorites bar.
class PrivateScreenWindowFixture : public MainWindowFixture {
 protected:
  PrivateScreenWindowFixture() : MainWindowFixture(true) {}

  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Look().ShowFavBar = false;
    Settings::Look().WinLeft = 40;
    Settings::Look().WinTop = 30;
    Settings::Look().WinWidth = 1100;
    Settings::Look().WinHeight = 760;
  }

  // Opens a main window (private when asked) and waits until its first tab shows its page.
  MainWindow* Open(bool is_private = false) {
    MainWindow* window = OpenWith({.is_private = is_private});
    EXPECT_TRUE(WaitUntil([&] {
      BrowserTab* tab = window->CurrentTab();
      return tab && !tab->State().PageURL().empty() && !tab->State().IsLoading();
    }));
    return window;
  }
};

}  // namespace testsupport

#pragma once
// Main windows for the tests of their menus: opened on a loopback server
// with two pages, under the virtual clock, closed at the end.

#include <string>
#include <vector>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/settings.h"
#include "platform/menu.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"
#include "webapps/webapps.h"
#include "window/main_window.h"

namespace testsupport {

inline Response MenuTestPage(const std::string& title) {
  return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" +
                  title + "</body></html>"};
}

class MainWindowMenusTest : public testsupport::DisplayTest {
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
    server_.Route("/a", MenuTestPage("Alpha"));
    server_.Route("/b", MenuTestPage("Bravo"));
  }

  void TearDown() override {
    for (MainWindow* window : windows_)
      if (Alive(window)) window->Close();
    clock_.Advance(10);
    Loc::testing::Reset();
    WebApps::testing::SetWebAppProcess(false);
    DisplayTest::TearDown();
  }

  static bool Alive(MainWindow* window) {
    for (std::size_t i = 0; i < MainWindows::Count(); ++i)
      if (MainWindows::At(i) == window) return true;
    return false;
  }

  MainWindow* Open(const std::string& handed = "") {
    Settings::PendingDetachURL = handed;
    MainWindow* window = MainWindow::Open();
    windows_.push_back(window);
    EXPECT_TRUE(WaitUntil([&] { return window->IsVisible() && window->ContentSize().width > 1; }));
    return window;
  }

  void WaitLoaded(MainWindow* window, const std::string& url) {
    ASSERT_TRUE(WaitUntil([&] {
      BrowserTab* tab = window->CurrentTab();
      return tab && tab->PageURL == url && !tab->IsLoading && !tab->PageTitle.empty();
    }));
  }

  // The enabled state of the bar's first item with that tag.
  static bool EnabledOf(const platform::MenuItem& menu, const std::string& tag) {
    for (std::size_t i = 0; i < menu.Count(); ++i) {
      const platform::MenuItem& item = *menu.At(i);
      if (item.Tag == tag) return item.Enabled;
      if (item.IsMenu())
        if (const platform::MenuItem* found = Find(item, tag)) return found->Enabled;
    }
    ADD_FAILURE() << "no item " << tag;
    return false;
  }
  static const platform::MenuItem* Find(const platform::MenuItem& menu, const std::string& tag) {
    for (std::size_t i = 0; i < menu.Count(); ++i) {
      const platform::MenuItem& item = *menu.At(i);
      if (item.Tag == tag) return &item;
      if (const platform::MenuItem* found = item.IsMenu() ? Find(item, tag) : nullptr) return found;
    }
    return nullptr;
  }

  testsupport::VirtualClock clock_;
  LoopbackServer server_;
  std::vector<MainWindow*> windows_;
};

}  // namespace testsupport

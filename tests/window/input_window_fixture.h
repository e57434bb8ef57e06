#pragma once
// Real main windows for tests that click and type: on a display of the test's
// own, on the real clock, in French, with pages "a", "b" and "c" served by a
// loopback server of the test's own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "core/settings_privacy.h"
#include "platform/loop.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/profile_stores.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace testsupport {

class InputWindowFixture : public DisplayTest {
 protected:
  InputWindowFixture() : DisplayTest("1400x1000x24") {}

  void SetUp() override {
    DisplayTest::SetUp();
    Settings::Load();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    Settings::Privacy().BlockAds = false;
    Settings::Privacy().HttpsOnly = false;
    Settings::Look().ShowFavBar = false;
    for (const char* name : {"a", "b", "c"})
      server_.Route(std::string("/") + name,
                    Response{.body = std::string("<!doctype html><title>") + name + "</title>" + name});
  }

  void TearDown() override {
    for (std::size_t i = MainWindows::Count(); i > 0; --i)
      if (auto* window = dynamic_cast<MainWindow*>(MainWindows::At(i - 1))) window->Close();
    platform::DrainPendingEvents();
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }

  // A window at frame with the pages, the first current, all loaded.
  MainWindow* OpenAt(const std::vector<std::string>& pages, const platform::Rect& frame) {
    MainWindow* window = MainWindow::Open(testsupport::TestProfile(), {.first_url = server_.URL("/" + pages[0])});
    for (std::size_t i = 1; i < pages.size(); ++i) window->NewTab(server_.URL("/" + pages[i]));
    window->SelectTab(0);
    window->SetFrame(frame);
    EXPECT_TRUE(WaitUntil([&] { return window->IsVisible() && window->Frame() == frame; }));
    EXPECT_TRUE(WaitUntil([&] {
      for (const auto& tab : window->Tabs())
        if (tab->State().IsLoading() || tab->State().PageTitle().empty()) return false;
      return true;
    }));
    platform::DrainPendingEvents();
    return window;
  }

  LoopbackServer server_;
};

}  // namespace testsupport

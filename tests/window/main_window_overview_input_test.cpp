// The tab overview and tab search under real clicks and keys: a click on a
// tile selects its tab and the keyboard goes back to it; Escape closes the
// overview; typing in tab search filters the list and Return opens the
// chosen tab in its own window.
#include <gtest/gtest.h>

#include <string>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/settings_look.h"
#include "platform/pointer_input.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/virtual_clock.h"
#include "support/window_watch.h"
#include "tab/browser_tab.h"
#include "tabs/tab_overview.h"
#include "tabs/tab_overview_page.h"
#include "tabs/tab_overview_view.h"
#include "tabs/tab_search_page.h"
#include "tabs/tab_search_view.h"
#include "tabs/tab_search_window.h"
#include "window/main_window.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::Xdo;

class MainWindowOverviewInputTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Look().ShowFavBar = false;
    settle_ms_ = 300;  // the overview's fades end
    TabOverviewPage::ClosedAt.reset();
    for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"})
      server_.Route(std::string("/") + name, testsupport::ColouredPage(name, "#eeeeee"));
  }

  void TearDown() override {
    if (TabSearchPage::Current) TabSearchPage::Current->Close();
    MainWindowFixture::TearDown();
  }

  // A window showing the named pages, the last one current.
  MainWindow* Open(std::initializer_list<const char*> titles) {
    MainWindow* window = MainWindow::Open(testsupport::TestProfile(), {.first_url = server_.URL(std::string("/") + *titles.begin())});
    for (auto it = titles.begin() + 1; it != titles.end(); ++it)
      window->NewTab(server_.URL(std::string("/") + *it));
    EXPECT_TRUE(WaitUntil([&] {
      if (static_cast<std::size_t>(window->Tabs().Count()) != titles.size()) return false;
      for (const auto& t : window->Tabs())
        if (t->State().IsLoading() || t->State().PageTitle().empty()) return false;
      return true;
    }));
    return window;
  }
  // With no window manager the focus only goes to a window already on the screen: ask until it takes.
  void Activate(platform::Window& window) {
    ASSERT_TRUE(WaitUntil([&] {
      if (!window.IsActive()) window.Present();
      return window.IsActive();
    }));
  }
  bool RunUntil(const std::function<bool()>& done) {
    return WaitUntil([&] {
      clock_.Advance(1);
      return done();
    });
  }
  std::string Js(platform::WebView& view, const std::string& script) { return RunScriptText(view, script); }
  static TabOverview& Overview(MainWindow* window) { return MainWindowProbe::Overview(*window); }

};

TEST_F(MainWindowOverviewInputTest, AClickOnATileSelectsItsTabAndEscapeCloses) {
  MainWindow* window = Open({"Alpha", "Bravo", "Charlie"});
  Activate(*window);
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);
  ASSERT_NE(Overview(window).View(), nullptr);
  TabOverviewView& view = *Overview(window).View();
  // Its entry has played: every tile is in its place.
  ASSERT_TRUE(WaitUntil([&] {
    return Js(view, "document.body.className") == "go" && Js(view, "document.getAnimations().length") == "0";
  }));
  EXPECT_TRUE(WaitUntil([&] { return view.HasFocus(); }));
  const std::string at = Js(view,
                            "var r=document.querySelectorAll('.th')[1].getBoundingClientRect();"
                            "Math.round(r.left+r.width/2)+','+Math.round(r.top+r.height/2)");
  const int x = std::stoi(at), y = std::stoi(at.substr(at.find(',') + 1));
  ASSERT_TRUE(testinput::ClickAt(view, x, y));
  ASSERT_TRUE(RunUntil([&] { return window->Tabs().CurrentIndex() == 1; }));
  EXPECT_EQ(Overview(window).View(), nullptr);
  // The keyboard is back in the tab now shown.
  EXPECT_TRUE(WaitUntil([&] { return window->CurrentTab()->Web().HasFocus(); }));
  clock_.Advance(210);
  EXPECT_EQ(Overview(window).Fading(), nullptr);

  clock_.Advance(450);
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);
  ASSERT_NE(Overview(window).View(), nullptr);
  TabOverviewView& again = *Overview(window).View();
  ASSERT_TRUE(WaitUntil([&] { return again.HasFocus() && Js(again, "document.body.className") == "go"; }));
  ASSERT_TRUE(Xdo({"key", "Escape"}));
  ASSERT_TRUE(RunUntil([&] { return Overview(window).View() == nullptr; }));
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
}

TEST_F(MainWindowOverviewInputTest, TypingFiltersTheTabsAndReturnOpensTheChosenOneInItsWindow) {
  MainWindow* first = Open({"Alpha", "Bravo"});
  MainWindow* second = Open({"Charlie", "Delta"});
  ASSERT_EQ(second->Tabs().CurrentIndex(), 1);
  Activate(*first);

  first->OpenTabSearch();
  TabSearchWindow* search = TabSearchPage::Current;
  ASSERT_NE(search, nullptr);
  const testsupport::WindowWatch watch(search);  // it deletes itself once closed
  clock_.Advance(1);
  TabSearchView& view = *search->View();
  ASSERT_TRUE(WaitUntil([&] { return Js(view, "document.querySelectorAll('.row').length") == "4"; }));
  // Before the page has taken the keyboard, another window may come forward: the card stays.
  Activate(*search);
  Activate(*first);
  EXPECT_FALSE(watch.Closed());
  Activate(*search);
  clock_.Advance(400);  // the page takes the keyboard
  ASSERT_TRUE(WaitUntil([&] { return view.HasFocus() && Js(view, "document.activeElement.id") == "q"; }));

  ASSERT_TRUE(Xdo({"type", "--delay", "40", "ARL"}));
  ASSERT_TRUE(WaitUntil([&] {
    return Js(view,
              "[].map.call(document.querySelectorAll('.tt'),function(e){return e.textContent}).join('|')") ==
           "Charlie";
  }));
  EXPECT_EQ(Js(view, "document.getElementById('cnt').textContent"), "4 onglets");
  ASSERT_TRUE(Xdo({"key", "Return"}));
  ASSERT_TRUE(RunUntil([&] { return second->Tabs().CurrentIndex() == 0; }));
  EXPECT_EQ(TabSearchPage::Current, nullptr);
  EXPECT_TRUE(watch.Closed());
  EXPECT_EQ(first->Tabs().CurrentIndex(), 1);
  EXPECT_TRUE(WaitUntil([&] { return second->IsActive(); }));

  // Once the page has the keyboard, another window coming forward closes the card.
  first->OpenTabSearch();
  TabSearchWindow* again = TabSearchPage::Current;
  ASSERT_NE(again, nullptr);
  const testsupport::WindowWatch watch_again(again);
  clock_.Advance(1);
  Activate(*again);
  clock_.Advance(400);
  Activate(*first);
  EXPECT_TRUE(WaitUntil([&] { return watch_again.Closed(); }));
  EXPECT_EQ(TabSearchPage::Current, nullptr);
}

}  // namespace

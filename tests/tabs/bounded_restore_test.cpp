// A window that restores a large session loads only the tab it shows: the
// others start asleep, keep their address, and load when selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main_windows.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/site_lists.h"
#include "support/main_window_probe.h"
#include "support/temp_home.h"
#include "tab/browser_tab.h"
#include "tabs/tab_overview_view.h"
#include "window/main_window.h"
#include "window/main_window_fixture.h"
#include "window/start_tabs.h"

namespace {

std::vector<std::string> Pages(int count, const std::string& prefix) {
  std::vector<std::string> urls;
  for (int i = 0; i < count; ++i) urls.push_back(prefix + std::to_string(i));
  return urls;
}

TEST(BoundedRestore, BeyondTwentyRestoredTabsAllButTheShownOneStartAsleep) {
  testsupport::TempHome home;
  // (pinned tabs, session tabs) → tabs that start awake.
  const struct {
    int pinned, session;
    std::size_t awake;
  } cases[] = {{0, 1, 1}, {0, 20, 20}, {2, 18, 20}, {0, 21, 1}, {2, 19, 1}, {0, 5000, 1}};
  for (const auto& c : cases) {
    Settings::Sites().PinnedURLs = Pages(c.pinned, "https://pin.test/");
    Settings::Browsing().Startup = "restore";
    Settings::PinnedRestored = Settings::SessionRestored = false;
    ASSERT_TRUE(Settings::SaveSession(Pages(c.session, "https://s.test/")));
    const StartTabs::Plan plan = StartTabs::Decide({}, std::nullopt, nullptr);
    ASSERT_EQ(plan.tabs.size(), static_cast<std::size_t>(c.pinned + c.session));
    std::size_t awake = 0;
    for (const StartTabs::Tab& tab : plan.tabs) awake += tab.asleep ? 0 : 1;
    EXPECT_EQ(awake, c.awake) << c.pinned << " + " << c.session;
    EXPECT_FALSE(plan.tabs.back().asleep);
  }
  Settings::Sites().PinnedURLs.clear();
}

class BoundedRestoreWindow : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    for (int i = 0; i < kTabs; ++i)
      server_.Route("/p" + std::to_string(i), testsupport::ColouredPage("Page " + std::to_string(i), "#fff"));
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    Settings::Browsing().Startup = "home";
  }

  // A window restored from a session of kTabs pages, the last one shown and loaded.
  MainWindow* Restore() {
    urls_ = Pages(kTabs, server_.URL("/p"));
    Settings::Browsing().Startup = "restore";
    Settings::Sites().PinnedURLs.clear();
    Settings::PinnedRestored = Settings::SessionRestored = false;
    EXPECT_TRUE(Settings::SaveSession(urls_));
    MainWindow* window = Open();
    EXPECT_EQ(window->Tabs().Count(), kTabs);
    WaitLoaded(window, urls_.back());
    return window;
  }

  static int Views(const MainWindow* window) {
    int views = 0;
    for (const auto& tab : window->Tabs()) views += tab->HasView() ? 1 : 0;
    return views;
  }

  static constexpr int kTabs = 60;
  std::vector<std::string> urls_;
};

TEST_F(BoundedRestoreWindow, OnlyTheShownTabLoadsAndASleepingOneLoadsWhenSelected) {
  MainWindow* window = Restore();
  ASSERT_EQ(window->Tabs().Count(), kTabs);
  const std::vector<std::string>& urls = urls_;
  EXPECT_EQ(window->Tabs().CurrentIndex(), kTabs - 1);
  EXPECT_EQ(window->SleepingCount(), kTabs - 1);
  // Only the shown tab has a web view; the others keep their address without one.
  EXPECT_EQ(Views(window), 1);
  EXPECT_TRUE(window->Tabs().Last()->HasView());
  for (int i = 0; i + 1 < kTabs; ++i) {
    const BrowserTab& tab = *window->Tabs().At(i);
    EXPECT_EQ(tab.State().PageURL(), urls[static_cast<std::size_t>(i)]);
    EXPECT_EQ(server_.RequestCount("/p" + std::to_string(i)), 0u) << i;
  }
  // The session written again still holds every tab, in order.
  std::vector<std::string> session;
  window->AddSessionTo(session);
  EXPECT_EQ(session, urls);

  window->SelectTab(7);
  WaitLoaded(window, urls[7]);
  BrowserTab& woken = *window->Tabs().At(7);
  EXPECT_FALSE(woken.State().Sleeping());
  ASSERT_TRUE(woken.HasView());
  EXPECT_TRUE(woken.Web().IsVisible());
  EXPECT_EQ(woken.Web().Frame().x, 0);  // laid out in place, not parked aside
  EXPECT_EQ(woken.Web().Frame().y, window->ContentTop());
  EXPECT_FALSE(window->Tabs().Last()->Web().IsVisible());
  EXPECT_EQ(server_.RequestCount("/p7"), 1u);
  EXPECT_EQ(window->SleepingCount(), kTabs - 2);
  EXPECT_EQ(Views(window), 2);
}

TEST_F(BoundedRestoreWindow, TabsWithoutAViewCloseMoveAndShowInTheOverviewAndSweepsLeaveThemWithout) {
  MainWindow* window = Restore();
  ASSERT_EQ(window->Tabs().Count(), kTabs);

  // Whole-window passes over the tabs make no view.
  window->LayoutTabs();
  window->RefreshSitePerms();
  window->RefreshDevSettings();
  window->RefreshFavorites();
  window->RecoverAfterWake();
  clock_.Advance(60000);  // a sweep of the sleeping tabs
  EXPECT_EQ(Views(window), 1);
  EXPECT_EQ(window->SleepingCount(), kTabs - 1);

  // Closing one, and moving one into a window of its own.
  window->CloseTab(3);
  ASSERT_EQ(window->Tabs().Count(), kTabs - 1);
  EXPECT_EQ(window->Tabs().CurrentIndex(), kTabs - 2);
  EXPECT_EQ(window->Tabs().Closed().back(), urls_[3]);
  const std::size_t windows = MainWindows::Count();
  window->MoveTabOut(4, 2000, 2000);  // tab 4 now holds page 5
  ASSERT_EQ(MainWindows::Count(), windows + 1);
  auto* made = dynamic_cast<MainWindow*>(MainWindows::At(windows));
  ASSERT_NE(made, nullptr);
  WaitLoaded(made, urls_[5]);
  ASSERT_EQ(window->Tabs().Count(), kTabs - 2);
  EXPECT_EQ(Views(window), 1);
  std::vector<std::string> left = urls_;
  left.erase(left.begin() + 5);
  left.erase(left.begin() + 3);
  std::vector<std::string> session;
  window->AddSessionTo(session);
  EXPECT_EQ(session, left);

  // The tab search and the overview list them; the overview selects one, which loads.
  const std::string listed = window->TabListJS(1) + window->TabOverviewJS();
  for (int i : {0, 10, kTabs - 3})
    EXPECT_NE(listed.find(left[static_cast<std::size_t>(i)]), std::string::npos) << i;
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);  // the overview shows 280 ms after it is asked for
  TabOverviewView* overview = MainWindowProbe::Overview(*window).View();
  ASSERT_NE(overview, nullptr);
  EXPECT_TRUE(overview->Event_CancelLoad("http://vovazur.ido/ovgo?i=10&_=1700000000000"));
  clock_.Advance(1);
  WaitLoaded(window, left[10]);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 10);
  EXPECT_TRUE(window->Tabs().At(10)->Web().IsVisible());
  EXPECT_EQ(Views(window), 2);
}

}  // namespace

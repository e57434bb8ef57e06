// Sleeping tabs without a display: who may sleep, the sweep's choices by
// idle time, current, pinned and sleeping tabs, and the page's veto answer.
#include "tabs/tab_sleep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/own_page.h"
#include "platform/webview.h"
#include "support/stand_in_tab_window.h"
#include "support/temp_home.h"
#include "window/main_window.h"

namespace {

using testsupport::StandInTabWindow;

class TabSleepTest : public ::testing::Test {
 protected:
  testsupport::TempHome home_;
  StandInTabWindow window_;
};

TEST_F(TabSleepTest, OnlyAnIdleBackgroundWebPageThatIsNotLoadingMaySleep) {
  window_.Add("https://current.test/");
  window_.state.CurrentIndex = 0;
  struct Case {
    std::string url;
    bool sleeping;
    bool loading;
    bool pane;
    bool may;
  };
  // Only http and https addresses qualify, with the scheme in either letter case. Each later row
  // breaks a single condition, so a wrong answer points to its cause.
  const std::vector<Case> cases{
      {"https://shop.test/cart", false, false, false, true},
      {"HTTP://shop.test/", false, false, false, true},
      {"https://shop.test/", true, false, false, false},  // asleep already
      {"https://shop.test/", false, true, false, false},  // loading
      {"https://shop.test/", false, false, true, false},  // a pane of the split shown
      {"", false, false, false, false},
      {"about:blank", false, false, false, false},
      {"file:///home/me/page.html", false, false, false, false},
      {OwnPage::FileURL("rezuvid_newtab.html"), false, false, false, false},
      {OwnPage::FileURL("rezuvid_historique.html"), false, false, false, false},
  };
  for (const Case& c : cases) {
    TabState& tab = window_.Add(c.url);
    if (c.sleeping) tab.Sleep();
    if (c.loading) tab.BeginLoad(0);
    // Set anew for every case, so the split of the pane row does not carry over to the rows after
    // it.
    window_.split_a = c.pane ? &window_.Tab(0) : nullptr;
    window_.split_b = c.pane ? &tab : nullptr;
    EXPECT_EQ(TabSleep::MaySleep(window_, tab), c.may) << c.url << " " << c.sleeping << c.loading << c.pane;
  }
  // The current tab never sleeps, nor does a pane once the split is over.
  window_.split_a = window_.split_b = nullptr;
  EXPECT_FALSE(TabSleep::MaySleep(window_, window_.Tab(0)));
  // Tab 0 is the current one, so case k sits at tab k + 1, and tab 5 is the pane row, which may
  // sleep now that no split holds it.
  EXPECT_TRUE(TabSleep::MaySleep(window_, window_.Tab(5)));
}

TEST_F(TabSleepTest, TheSweepStartsIdleClocksAndNamesTheTabsIdleLongEnough) {
  // Times are in seconds while the sweep's limit is in minutes: 15 minutes are 900 s, so 899 s
  // idle is too short and exactly 900 s is enough.
  const double now = 10000;
  struct Case {
    const char* name;
    double last_active;
    bool pinned;
    bool sleeping;
    bool tried;
    double clock_after;
  };
  // A last_active of 0 means that the idle clock has not started. The sweep sets it to now for an
  // ordinary background tab but leaves a pinned one at 0.
  const std::vector<Case> cases{
      {"current", 1, false, false, false, 1},
      {"never left", 0, false, false, false, now},  // its clock starts now
      {"left 14:59 ago", now - 899, false, false, false, now - 899},
      {"left 15:00 ago", now - 900, false, false, true, now - 900},
      {"left an hour ago", now - 3600, false, false, true, now - 3600},
      {"pinned", now - 3600, true, false, false, now - 3600},
      {"pinned, never left", 0, true, false, false, 0},
      {"asleep", now - 3600, false, true, false, now - 3600},
  };
  for (const Case& c : cases) {
    TabState& tab = window_.Add(std::string("https://") + c.name);
    tab.MarkActive(c.last_active);
    if (c.pinned) tab.Pin(tab.PageURL());
    if (c.sleeping) tab.Sleep();
  }
  // Chosen after all tabs are added, so the first row is the current tab; it stays out of the
  // result although its clock reads 1.
  window_.state.CurrentIndex = 0;
  // The sweep only returns indexes, here 3 and 4. It puts no tab to sleep, which is why the second
  // sweep can name the same two again, along with tab 1, idle for exactly 60 s by then, and tab 2,
  // idle for 959 s.
  const std::vector<int> tried = TabSleep::Sweep(window_, now, 15);
  std::vector<int> expected;
  // The window started empty, so a row's index is also its tab's index.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].tried) expected.push_back(static_cast<int>(i));
    EXPECT_EQ(window_.Tab(static_cast<int>(i)).LastActive(), cases[i].clock_after) << cases[i].name;
  }
  EXPECT_EQ(tried, expected);

  // Fewer minutes: the same clocks, more tabs idle long enough; the clock started above counts from then.
  EXPECT_EQ(TabSleep::Sweep(window_, now + 60, 1), (std::vector<int>{1, 2, 3, 4}));
  // The sweep itself never changes which tabs sleep.
  EXPECT_EQ(TabSleep::SleepingCount(window_), 1);
}

TEST_F(TabSleepTest, OnlyTheAnswerZeroLetsATabSleep) {
  struct Case {
    bool ok;
    std::string text;
    bool lets;
  };
  // The text must be exactly "0" and the script must have succeeded. A failed call, an empty
  // answer or one with a leading space keeps the tab awake, so an unclear reply never costs the
  // user a page.
  const std::vector<Case> cases{{true, "0", true},   {true, "1", false},  {true, "", false},
                                {false, "0", false}, {true, " 0", false}, {true, "false", false}};
  for (const Case& c : cases) {
    platform::ScriptResult answer;
    answer.ok = c.ok;
    answer.text = c.text;
    EXPECT_EQ(TabSleep::VetoLets(answer), c.lets) << c.ok << " '" << c.text << "'";
  }
}

TEST_F(TabSleepTest, SleepingTabsAreCountedPerWindow) {
  EXPECT_EQ(TabSleep::SleepingCount(window_), 0);
  // Three of the four tabs go to sleep, and the one left awake shows that the count is not simply
  // the number of tabs.
  for (bool asleep : {true, false, true, true})
    if (TabState& tab = window_.Add("https://a.test/"); asleep) tab.Sleep();
  EXPECT_EQ(TabSleep::SleepingCount(window_), 3);
}

}  // namespace

// The tab commands on a window's tab list, without a display.
#include "commands/tab_commands.h"

#include <gtest/gtest.h>

#include "core/own_page.h"
#include "support/stand_in_tab_window.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "tabs/tab_list.h"
#include "window/main_window.h"

namespace {

using testsupport::StandInTabWindow;

// Members are built in this order and destroyed in reverse, so the temporary home and the virtual
// clock are there for the window's whole life.
class TabCommandsTest : public ::testing::Test {
 protected:
  testsupport::TempHome home_;
  testsupport::VirtualClock clock_;
  StandInTabWindow window_;
};

TEST_F(TabCommandsTest, NextAndPreviousGoRoundAndNeedTwoTabs) {
  window_.Add("https://a.test/");
  TabList::SelectTab(window_, 0);
  // Drops whatever adding and selecting the tab recorded, so the check below sees only the two
  // commands.
  window_.effects.clear();
  TabCommands::NextTab(window_);
  TabCommands::PrevTab(window_);
  EXPECT_TRUE(window_.effects.empty());
  EXPECT_EQ(window_.state.CurrentIndex, 0);

  window_.Add("https://b.test/");
  window_.Add("https://c.test/");
  // Starting from the last of three tabs, the next one is index 0; going back from 0 leads to 2
  // and then to 1.
  TabList::SelectTab(window_, 2);
  TabCommands::NextTab(window_);
  EXPECT_EQ(window_.state.CurrentIndex, 0);
  TabCommands::PrevTab(window_);
  EXPECT_EQ(window_.state.CurrentIndex, 2);
  TabCommands::PrevTab(window_);
  EXPECT_EQ(window_.state.CurrentIndex, 1);
  // The flags follow the order of the tabs: exactly the current one is shown.
  EXPECT_EQ(window_.shown, (std::vector<bool>{false, true, false}));
}

// Only a single digit from 1 to 9 can be taken. A digit up to 8 names a place counted from one, so
// "2" selects index 1, while "9" goes to the last tab, index 2 of three here. A key that is
// refused leaves the selection alone.
TEST_F(TabCommandsTest, ADigitSelectsThatTabAndNineTheLast) {
  EXPECT_FALSE(TabCommands::SelectNumbered(window_, "9"));  // no tab at all
  for (const char* url : {"https://a.test/", "https://b.test/", "https://c.test/"}) window_.Add(url);
  TabList::SelectTab(window_, 0);
  struct Case {
    const char* key;
    bool taken;
    int index;
  };
  // The rows run one after another on the same window. A refused key expects the index the row
  // before it left, which is why everything between "1" and "3" stays at 0.
  for (const Case& c : {Case{"2", true, 1}, Case{"9", true, 2}, Case{"1", true, 0}, Case{"4", false, 0},
                        Case{"0", false, 0}, Case{"a", false, 0}, Case{"12", false, 0}, Case{"3", true, 2}}) {
    EXPECT_EQ(TabCommands::SelectNumbered(window_, c.key), c.taken) << c.key;
    EXPECT_EQ(window_.state.CurrentIndex, c.index) << c.key;
  }
}

TEST_F(TabCommandsTest, ReopenOpensTheClosedTabsFromTheLastClosedBackwardsEachAtItsPlace) {
  TabCommands::Reopen(window_);
  EXPECT_TRUE(window_.effects.empty());

  window_.Add("https://keep.test/");
  window_.Add("https://a.test/");
  window_.Add("https://b.test/");
  TabList::SelectTab(window_, 0);
  // Closing A moves B down to index 1, so both tabs are closed at the same place.
  TabList::CloseTab(window_, 1, true);  // A
  TabList::CloseTab(window_, 1, true);  // then B
  ASSERT_EQ(window_.state.ClosedURLs, (std::vector<std::string>{"https://a.test/", "https://b.test/"}));

  // B comes back first, at 1. A then also returns to 1 and pushes B to 2, which restores the order
  // they had at the start.
  TabCommands::Reopen(window_);
  TabCommands::Reopen(window_);
  window_.effects.clear();
  TabCommands::Reopen(window_);
  EXPECT_TRUE(window_.effects.empty());
  EXPECT_EQ(window_.URLs(), (std::vector<std::string>{"https://keep.test/", "https://a.test/", "https://b.test/"}));
  EXPECT_TRUE(window_.state.ClosedURLs.empty());
  // A was the last to be reopened, and a reopened tab becomes the current one.
  EXPECT_EQ(window_.state.CurrentIndex, 1);

  // A place among the pinned tabs is the first after them.
  TabList::CloseTab(window_, 2, true);  // B, at 2
  TabList::CloseTab(window_, 0, true);  // keep, at 0
  // After the two closings only A is left, at index 0, and it is now pinned. The kept page was
  // closed at 0 but may not go before a pinned tab, so it returns at 1, and B then at 2.
  window_.Tab(0).Pin(window_.Tab(0).PageURL());
  TabCommands::Reopen(window_);
  TabCommands::Reopen(window_);
  EXPECT_EQ(window_.URLs(), (std::vector<std::string>{"https://a.test/", "https://keep.test/", "https://b.test/"}));
}

TEST_F(TabCommandsTest, DuplicateCopiesAPageAndGivesANewTabPageForTheProgramsOwnPages) {
  TabCommands::Duplicate(window_);  // no tab
  EXPECT_TRUE(window_.effects.empty());

  window_.Add("https://shop.test/cart?id=7");
  window_.Add(OwnPage::FileURL("rezuvid_newtab.html"));
  window_.Add("");
  TabList::SelectTab(window_, 0);
  window_.effects.clear();
  TabCommands::Duplicate(window_);
  // The tab is made with the address first and loaded last; other effects may lie between the two.
  EXPECT_EQ(window_.effects.front(), "make https://shop.test/cart?id=7");
  EXPECT_EQ(window_.effects.back(), "load https://shop.test/cart?id=7");

  // Index 1 is one of the program's own pages and index 2 an empty address. Both indexes still
  // hold only because the copy made above landed behind them.
  for (int source : {1, 2}) {
    TabList::SelectTab(window_, source);
    window_.effects.clear();
    TabCommands::Duplicate(window_);
    EXPECT_EQ(window_.effects.front(), "make ") << source;
    EXPECT_EQ(window_.effects.back(), "new-tab page") << source;
  }
  // Three tabs were added and each of the three duplications added one; the call without a tab
  // added none.
  EXPECT_EQ(window_.Count(), 6);
}

}  // namespace

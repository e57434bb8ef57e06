// A window's tab list without a display: where new tabs go, what selecting a
// tab does to the others, and which tab is current after one closes.
#include "tabs/tab_list.h"

#include <gtest/gtest.h>

#include "core/own_page.h"
#include "core/settings.h"
#include "core/site_lists.h"
#include "support/stand_in_tab_window.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

using testsupport::StandInTabWindow;

// Members are built in the order they are declared and destroyed in reverse, so the temporary home
// and the clock are in place before the window exists and outlast it.
class TabListTest : public ::testing::Test {
 protected:
  testsupport::TempHome home_;
  testsupport::VirtualClock clock_;
  StandInTabWindow window_;
};

TEST_F(TabListTest, ANewTabGoesAtTheFarRightAndBecomesTheOnlyTabShown) {
  window_.Add("https://pinned.test/", "", true);
  window_.Add("https://a.test/");
  TabList::SelectTab(window_, 1);
  // Drops what the setup recorded, so that the first and last effects below belong to NewTab.
  window_.effects.clear();

  TabList::NewTab(window_, "https://new.test/");
  ASSERT_EQ(window_.Count(), 3);
  EXPECT_EQ(window_.Tab(2).PageURL(), "https://new.test/");
  EXPECT_EQ(window_.state.CurrentIndex, 2);
  EXPECT_EQ(window_.shown, (std::vector<bool>{false, false, true}));
  // Made, laid out and selected before its page loads.
  EXPECT_EQ(window_.effects.front(), "make https://new.test/");
  EXPECT_EQ(window_.effects.back(), "load https://new.test/");

  // An empty address takes another way than a page load: the last effect is the new-tab page and
  // no "load".
  TabList::NewTab(window_, "");
  EXPECT_EQ(window_.state.CurrentIndex, 3);
  EXPECT_EQ(window_.effects.back(), "new-tab page");
}

TEST_F(TabListTest, ALinksTabOpensBehindAfterItsOpenerAndTheTabsOpenedFromItBefore) {
  window_.Add("https://pin.test/", "", true);
  TabState& opener = window_.Add("https://toc.test/");
  window_.Add("https://other.test/");
  opener.JoinGroup("Lecture", 3);
  TabList::SelectTab(window_, 1);
  struct Step {
    const char* from;  // the opener's address
    const char* url;
    bool in_front;
    std::vector<std::string> order;  // the hosts in strip order afterwards
    const char* current;
  };
  // The steps build on each other in one window, so their order matters: "three" lands behind
  // "two" because one, deep and two were opened before it, directly or through another tab.
  const Step steps[] = {
      {"toc", "one", false, {"pin", "toc", "one", "other"}, "toc"},
      {"toc", "two", false, {"pin", "toc", "one", "two", "other"}, "toc"},
      // A tab opened from one of them counts among the opener's.
      {"one", "deep", false, {"pin", "toc", "one", "deep", "two", "other"}, "toc"},
      {"toc", "three", false, {"pin", "toc", "one", "deep", "two", "three", "other"}, "toc"},
      {"toc", "front", true, {"pin", "toc", "one", "deep", "two", "three", "front", "other"}, "front"},
      // A pinned opener's tabs come after the pinned tabs.
      {"pin", "p1", false, {"pin", "p1", "toc", "one", "deep", "two", "three", "front", "other"}, "front"},
      {"pin", "p2", false, {"pin", "p1", "p2", "toc", "one", "deep", "two", "three", "front", "other"}, "front"},
  };
  auto host = [](const std::string& url) { return url.substr(8, url.find('.') - 8); };
  for (const Step& step : steps) {
    TabState* from = nullptr;
    // The opener is looked up by its address in every step, since the tabs inserted before have
    // shifted the indexes.
    for (int i = 0; i < window_.Count(); ++i)
      if (host(window_.Tab(i).PageURL()) == step.from) from = &window_.Tab(i);
    ASSERT_NE(from, nullptr) << step.from;
    TabList::OpenLink(window_, *from, std::string("https://") + step.url + ".test/", step.in_front);
    std::vector<std::string> order;
    for (const std::string& url : window_.URLs()) order.push_back(host(url));
    EXPECT_EQ(order, step.order) << step.url;
    ASSERT_NE(window_.CurrentTabState(), nullptr);
    EXPECT_EQ(host(window_.CurrentTabState()->PageURL()), step.current) << step.url;
    int shown = 0;
    for (bool visible : window_.shown) shown += visible ? 1 : 0;
    EXPECT_EQ(shown, 1) << step.url;  // only the current tab's view
  }
  // The tabs of a grouped opener join its group; the pinned opener's join none.
  EXPECT_EQ(window_.Tab(4).GroupName(), "Lecture");
  // After the last step the strip begins pin, p1, p2, toc, one, so index 4 is "one", opened from
  // the grouped toc, and index 1 is "p1", opened from the pinned tab.
  EXPECT_EQ(window_.Tab(4).GroupColor(), 3);
  EXPECT_EQ(window_.Tab(1).GroupName(), "");
}

TEST_F(TabListTest, AWebAppWindowKeepsItsOneTabAndHandsOtherAddressesToTheBrowser) {
  window_.state.AppModeID = "courrier";
  // The window is empty, so even in app mode this first address gets a tab. The two calls after it
  // find a tab there: the empty address is dropped and the real one goes to the browser.
  TabList::NewTab(window_, "https://mail.test/");
  ASSERT_EQ(window_.Count(), 1);
  window_.effects.clear();
  TabList::NewTab(window_, "");
  TabList::NewTab(window_, "https://other.test/");
  EXPECT_EQ(window_.Count(), 1);
  EXPECT_EQ(window_.Effects(), "to browser https://other.test/");
}

TEST_F(TabListTest, NoTabIsMadeInAClosingWindowOrAPrivateWindowThatCannotKeepItsDataApart) {
  window_.state.WindowClosed = true;
  TabList::NewTab(window_, "https://a.test/");
  EXPECT_TRUE(window_.effects.empty());

  window_.state.WindowClosed = false;
  window_.state.IsPrivate = true;
  window_.isolation_fails = true;
  TabList::NewTab(window_, "https://a.test/");
  EXPECT_EQ(window_.Count(), 0);
  EXPECT_EQ(window_.state.CurrentIndex, -1);
  EXPECT_EQ(window_.Effects(), "make https://a.test/");  // nothing laid out, selected or loaded
}

TEST_F(TabListTest, SelectingStampsBothTabsThumbnailsTheOneLeftAndRefreshesTheChrome) {
  window_.Add("https://a.test/");
  window_.Add("https://b.test/");
  TabList::SelectTab(window_, 0);
  window_.address_editing = true;
  window_.effects.clear();
  // The clock counts milliseconds and the stamps are seconds: 5000 here reads as 5.0, and the
  // further 1000 below as 6.0.
  clock_.Advance(5000);

  TabList::SelectTab(window_, 1);
  EXPECT_EQ(window_.Tab(0).LastActive(), 5.0);
  EXPECT_EQ(window_.Tab(1).LastActive(), 5.0);
  EXPECT_EQ(window_.shown, (std::vector<bool>{false, true}));
  EXPECT_FALSE(window_.address_editing);
  // The order counts: the thumbnail of the tab being left comes before the other view is revealed,
  // and the chrome is refreshed last, when the new tab is already current.
  EXPECT_EQ(window_.Effects(), "thumb https://a.test/, reveal 1, layout, active, refresh");

  // Selecting the current tab again: stamped, no thumbnail, still laid out and refreshed.
  window_.effects.clear();
  // Puts the current tab to sleep so that selecting it again has something to wake. The wake must
  // come before the view is revealed.
  window_.Tab(1).Sleep();
  clock_.Advance(1000);
  TabList::SelectTab(window_, 1);
  EXPECT_EQ(window_.Tab(1).LastActive(), 6.0);
  EXPECT_EQ(window_.Tab(0).LastActive(), 5.0);
  EXPECT_EQ(window_.Effects(), "wake https://b.test/, reveal 1, layout, active, refresh");
}

TEST_F(TabListTest, AnIndexOutsideTheListStillHidesAShownOverviewAndChangesNothingElse) {
  window_.Add("https://a.test/");
  TabList::SelectTab(window_, 0);
  window_.effects.clear();
  window_.overview_shown = true;
  // With one tab, -1 and 1 are the nearest indexes outside the list on either side. Clearing the
  // effects at the end of each round keeps the first round from satisfying the second.
  for (int index : {-1, 1}) {
    TabList::SelectTab(window_, index);
    EXPECT_EQ(window_.Effects(), "hide overview");
    EXPECT_EQ(window_.state.CurrentIndex, 0);
    window_.effects.clear();
  }
  // An overview that is to stay is left open.
  window_.overview_keep = true;
  TabList::SelectTab(window_, 0);
  EXPECT_FALSE(window_.Did("hide overview"));
}

TEST_F(TabListTest, TheOtherPaneKeepsTheSplitViewAndAThirdTabEndsIt) {
  window_.Add("https://a.test/");
  window_.Add("https://b.test/");
  window_.Add("https://c.test/");
  // The panes are pointers to tabs, not indexes. Selecting either of them shows both views, so the
  // count of visible views is two here and not one.
  window_.split_a = &window_.Tab(0);
  window_.split_b = &window_.Tab(1);
  TabList::SelectTab(window_, 1);
  EXPECT_EQ(window_.shown, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(window_.Did("split reset"));
  TabList::SelectTab(window_, 2);
  EXPECT_TRUE(window_.Did("split reset"));
  EXPECT_EQ(window_.shown, (std::vector<bool>{false, false, true}));
}

TEST_F(TabListTest, ClosingATabLeavesTheRightTabCurrent) {
  struct Case {
    int tabs, current, closed;
    int now_current;  // index among the original tabs
  };
  // Indexes shift when a tab to the left closes. In the first row t2 is current at 2, t0 goes, and
  // t2 must be current at 1. In the third the last tab closes and has no right neighbour, so the
  // left one takes over.
  for (const Case& c : {Case{4, 2, 0, 2},   // left of the current tab: the same tab
                        Case{4, 1, 1, 2},   // the current tab: its right neighbour
                        Case{4, 3, 3, 2},   // the current last tab: its left neighbour
                        Case{4, 1, 3, 1},   // right of the current tab: the same tab
                        Case{2, 0, 0, 1}}) {
    StandInTabWindow window;
    for (int i = 0; i < c.tabs; ++i) window.Add("https://t" + std::to_string(i) + ".test/");
    TabList::SelectTab(window, c.current);
    // Read before the close, while now_current still counts in the original strip.
    const std::string expected = window.Tab(c.now_current).PageURL();
    window.effects.clear();
    TabList::CloseTab(window, c.closed, true);
    ASSERT_EQ(window.Count(), c.tabs - 1);
    EXPECT_EQ(window.CurrentTabState()->PageURL(), expected) << c.current << " " << c.closed;
    EXPECT_EQ(window.effects.back(), "refresh");  // selected again in every case
    int visible = 0;
    for (bool v : window.shown) visible += v ? 1 : 0;
    EXPECT_EQ(visible, 1);
  }
}

TEST_F(TabListTest, ClosedURLsKeepRealPagesOnlyAndTheQuietCloseKeepsNothing) {
  window_.Add("https://a.test/");
  window_.Add(OwnPage::FileURL("rezuvid_newtab.html"));
  window_.Add("");
  window_.Add("https://b.test/");
  window_.Add("https://c.test/");
  TabList::SelectTab(window_, 0);
  // Closing from the right end leaves the indexes of the remaining tabs as they were. The false
  // argument keeps this address out of the closed list, although it is a real page.
  TabList::CloseTab(window_, 4, false);  // its page lives on in another window
  TabList::CloseTab(window_, 3, true);
  TabList::CloseTab(window_, 2, true);
  TabList::CloseTab(window_, 1, true);
  TabList::CloseTabAt(window_, 0);
  // The closed list grows at its end, so the most recently closed page is last. The new-tab page
  // and the blank tab left no entry.
  EXPECT_EQ(window_.state.ClosedURLs, (std::vector<std::string>{"https://b.test/", "https://a.test/"}));
  // The last tab gone: no current tab, and the window closes itself.
  EXPECT_EQ(window_.state.CurrentIndex, -1);
  EXPECT_EQ(window_.effects.back(), "close window");
  // Out of range, or from another window once this one closes: nothing.
  window_.Add("https://d.test/");
  window_.effects.clear();
  // The strip holds one tab, so index 1 is just past its end. The call after it has a valid index
  // and is stopped by WindowClosed alone.
  TabList::CloseTab(window_, 1, true);
  window_.state.WindowClosed = true;
  TabList::CloseTabAt(window_, 0);
  EXPECT_EQ(window_.Count(), 1);
  EXPECT_TRUE(window_.effects.empty());
}

TEST_F(TabListTest, ClosingAPaneEndsTheSplitFirstStopsItsReadingAndAPinnedTabLeavesThePinnedList) {
  window_.Add("https://pin.test/", "", true);
  window_.Add("https://a.test/");
  window_.Add("https://b.test/");
  // Both panes point at tabs in the list, so the split has to let go before the tab is removed, or
  // it would be left with a pointer to a tab that is gone.
  window_.split_a = &window_.Tab(1);
  window_.split_b = &window_.Tab(2);
  TabList::SelectTab(window_, 1);
  window_.effects.clear();
  TabList::CloseTab(window_, 2, true);
  EXPECT_EQ(window_.effects[0], "split reset");
  EXPECT_EQ(window_.effects[1], "reading https://b.test/");
  EXPECT_EQ(window_.effects[2], "remove https://b.test/");

  // The list is filled by hand so that there is an address to take out. The file is checked as
  // well as the list, because an address left on disk would outlive the close.
  Settings::Sites().PinnedURLs = {"https://pin.test/"};
  TabList::CloseTab(window_, 0, true);
  EXPECT_TRUE(Settings::Sites().PinnedURLs.empty());
  EXPECT_EQ(testsupport::ReadText(Settings::DataFolder() / "epingles.txt"), "");
}

TEST_F(TabListTest, ActivatingBringsTheWindowForwardOnlyForATabItHas) {
  window_.Add("https://a.test/");
  window_.Add("https://b.test/");
  // The index 2 equals the number of tabs and is therefore outside. Neither call may even bring
  // the window forward, which is why the effects must be empty and not just lack a selection.
  TabList::ActivateTab(window_, 2);
  TabList::ActivateTab(window_, -1);
  EXPECT_TRUE(window_.effects.empty());
  TabList::ActivateTab(window_, 1);
  // The window comes forward before the tab is selected.
  EXPECT_EQ(window_.effects.front(), "forward");
  EXPECT_EQ(window_.state.CurrentIndex, 1);
  window_.effects.clear();
  window_.state.WindowClosed = true;
  TabList::ActivateTab(window_, 0);
  EXPECT_TRUE(window_.effects.empty());
}

}  // namespace

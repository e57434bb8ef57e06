// What a window does with its tabs' reports, without a display: every step
// of a completed load with its timers on the virtual clock, titles, progress
// and address changes within a page.
#include "tabs/tab_reports.h"

#include <gtest/gtest.h>

#include "core/history_store.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_privacy.h"
#include "support/stand_in_tab_window.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

using testsupport::StandInTabWindow;

class TabReportsTest : public ::testing::Test {
 protected:
  // Settings are reached through global accessors, so what one test records would be seen by the
  // next. The three history lists are emptied together, which leaves any entry found later as the
  // running test's own.
  void SetUp() override {
    Settings::Privacy().KeepHistory = true;
    Settings::Browsing().Startup = "restore";
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
  }

  std::filesystem::path SessionFile() const { return Settings::DataFolder() / "session.txt"; }

  // Members are built in this order and destroyed in reverse, so the temporary home is there
  // before the clock and window and outlasts both.
  testsupport::TempHome home_;
  testsupport::VirtualClock clock_;
  StandInTabWindow window_;
};

TEST_F(TabReportsTest, ALoadOfTheCurrentTabLearnsRecordsSavesAndArmsItsTimers) {
  TabState& tab = window_.Add("https://www.shop.test/", "Boutique");
  window_.state.CurrentIndex = 0;
  // Starts as true so that the check after the load shows that loading the current tab ends
  // address editing.
  window_.address_editing = true;
  clock_.Advance(20000);  // the machine has run for 20 s: the first load may save the session

  TabReports::TabLoaded(window_, tab);
  // An assertion rather than an expectation, because front() on an empty list is undefined.
  ASSERT_FALSE(Settings::History().URLs().empty());
  EXPECT_EQ(Settings::History().URLs().front(), "https://www.shop.test/");
  EXPECT_EQ(Settings::SessionURLs(), std::vector<std::string>{"https://www.shop.test/"});
  EXPECT_FALSE(window_.address_editing);
  // The login watch follows each load itself (autofill/login_watch_test).
  EXPECT_EQ(window_.Effects(), "spinner, history, loaded https://www.shop.test/, tab and chrome");

  // Drops the effects of the load itself, so that whatever appears next comes from a timer.
  // Advancing 1399 ms and then 1 ms places the thumbnail at exactly 1400 ms.
  window_.effects.clear();
  clock_.Advance(1399);
  EXPECT_TRUE(window_.effects.empty());
  clock_.Advance(1);
  EXPECT_EQ(window_.Effects(), "thumb of current https://www.shop.test/");
}

TEST_F(TabReportsTest, EveryLoadReachesTheLoginWatchAndABackgroundOneOnlyRepaintsTheStrip) {
  TabState& first = window_.Add("https://a.test/");
  TabState& second = window_.Add("https://b.test/");
  window_.state.CurrentIndex = 0;
  TabReports::TabLoaded(window_, first);
  // Set only after the first load, since a load of the current tab clears it.
  window_.address_editing = true;
  // One second is short of the 1400 ms thumbnail delay, so the first tab's timer is still waiting
  // and adds nothing to the effects compared below.
  clock_.Advance(1000);
  window_.effects.clear();
  TabReports::TabLoaded(window_, second);
  // A background tab: only its cell is repainted and the user's typing stays.
  EXPECT_EQ(window_.Effects(), "spinner, history, loaded https://b.test/, tab");
  EXPECT_TRUE(window_.address_editing);
}

TEST_F(TabReportsTest, APrivateWindowRecordsAndSavesNothingButStillRunsItsTimers) {
  window_.state.IsPrivate = true;
  TabState& tab = window_.Add("https://www.secret.test/", "Secret");
  window_.state.CurrentIndex = 0;
  // The same 20 s after which an ordinary window saves its session, so a missing file here is due
  // to the private window and not to the machine having just started.
  clock_.Advance(20000);
  TabReports::TabLoaded(window_, tab);
  EXPECT_TRUE(Settings::History().URLs().empty());
  EXPECT_FALSE(std::filesystem::exists(SessionFile()));
  EXPECT_TRUE(window_.Did("loaded https://www.secret.test/"));
  clock_.Advance(1400);
  EXPECT_TRUE(window_.Did("thumb of current https://www.secret.test/"));
}

TEST_F(TabReportsTest, TimersOfAWindowThatClosedOrWentDoNothing) {
  TabState& tab = window_.Add("https://a.test/");
  // The load comes before the window closes, so a timer is already pending when WindowClosed is
  // set.
  TabReports::TabLoaded(window_, tab);
  window_.state.WindowClosed = true;
  window_.effects.clear();
  {
    // This window is destroyed at the end of the block while its timer is still on the clock; when
    // it fires, it must not touch the destroyed window.
    StandInTabWindow gone;
    TabReports::TabLoaded(gone, gone.Add("https://b.test/"));
  }
  // Past the 1400 ms delay of both loads, so both timers have come due.
  clock_.Advance(2000);
  EXPECT_TRUE(window_.effects.empty());
  // And a closing window takes no report at all.
  TabReports::TabLoaded(window_, tab);
  TabReports::TabStateChanged(window_, tab);
  TabReports::TabURLChanged(window_, tab);
  EXPECT_TRUE(window_.effects.empty());
}

TEST_F(TabReportsTest, ANewTitleReachesTheNewestHistoryEntryOfThatPageOutsidePrivateWindows) {
  struct Case {
    const char* newest;  // the newest history address
    bool is_private;
    const char* title;
    const char* history_title;  // afterwards
  };
  // The newest entry is the front one. Its address is compared without regard to letter case, and
  // another page, a private window or an empty title leaves "Ancien" in place.
  for (const Case& c : {Case{"https://a.test/", false, "Final", "Final"},
                        Case{"https://A.TEST/", false, "Final", "Final"},
                        Case{"https://other.test/", false, "Final", "Ancien"},
                        Case{"https://a.test/", true, "Secret", "Ancien"},
                        Case{"https://a.test/", false, "", "Ancien"}}) {
    StandInTabWindow window;
    window.state.IsPrivate = c.is_private;
    Settings::History().EditURLs() = {c.newest};
    Settings::History().EditTitles() = {"Ancien"};
    TabState& tab = window.Add("https://a.test/", c.title);
    // Making "Avant" the last handled title ensures that each case's title counts as a change.
    tab.Retitle("Avant");  // the title the window handled last
    tab.TitleHandled();
    tab.Retitle(c.title);
    TabReports::TabTitleChanged(window, tab);
    EXPECT_EQ(Settings::History().Titles().front(), c.history_title) << c.newest << " " << c.is_private << " " << c.title;
    // The title counts as handled even where the history was left alone, so it is not taken for
    // new again.
    EXPECT_EQ(tab.LastShownTitle(), c.title);
  }
}

TEST_F(TabReportsTest, ATitleThatOnlyChangesItsCaseIsNoNewTitle) {
  Settings::History().EditURLs() = {"https://a.test/"};
  Settings::History().EditTitles() = {"Ancien"};
  TabState& tab = window_.Add("https://a.test/", "Accueil");
  tab.Retitle("ACCUEIL");  // the title the window handled last
  tab.TitleHandled();
  tab.Retitle("Accueil");
  TabReports::TabTitleChanged(window_, tab);
  EXPECT_EQ(Settings::History().Titles().front(), "Ancien");
  // The ignored report leaves the last shown title as it was, so later titles are still compared
  // with "ACCUEIL".
  EXPECT_EQ(tab.LastShownTitle(), "ACCUEIL");
  EXPECT_TRUE(window_.effects.empty());
  tab.Retitle("Autre");
  TabReports::TabTitleChanged(window_, tab);
  EXPECT_EQ(window_.Effects(), "tab");  // a background tab
}

TEST_F(TabReportsTest, ProgressOutsideZeroToHundredIsIgnored) {
  TabState& tab = window_.Add("https://a.test/");
  // The order gives the refusals something to keep: 40 is stored first, so -1 and 101 must both
  // leave 40, and then the two bounds, 100 and 0, are accepted.
  for (std::int64_t percent : {40, -1, 101, 100, 0}) {
    const std::int64_t before = tab.Progress();
    TabReports::TabProgress(window_, tab, percent);
    EXPECT_EQ(tab.Progress(), percent < 0 || percent > 100 ? before : percent);
  }
  EXPECT_TRUE(window_.effects.empty());
}

TEST_F(TabReportsTest, AnAddressChangeInThePageNeverOverwritesTheUsersTyping) {
  TabState& current = window_.Add("https://a.test/#un");
  TabState& other = window_.Add("https://b.test/#deux");
  window_.state.CurrentIndex = 0;
  window_.address_editing = true;
  TabReports::TabURLChanged(window_, current);
  TabReports::TabURLChanged(window_, other);
  // The first "history" is the current tab's, whose address field is left alone during typing;
  // "history, tab" is the background tab's. Once editing ends, the same report for the current tab
  // also gives "tab and chrome".
  EXPECT_EQ(window_.Effects(), "history, history, tab");
  window_.address_editing = false;
  window_.effects.clear();
  TabReports::TabURLChanged(window_, current);
  TabReports::TabStateChanged(window_, other);
  EXPECT_EQ(window_.Effects(), "history, tab and chrome, spinner, tab");
}

}  // namespace

// The saved session and the pinned tabs, without a display: what each window
// contributes, how often page loads write the session, and pinning.
#include "tabs/session_tabs.h"

#include <gtest/gtest.h>

#include "core/own_page.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/site_lists.h"
#include "support/stand_in_tab_window.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

using testsupport::StandInTabWindow;
using testsupport::StandInWindow;

class SessionTabsTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::Browsing().Startup = "restore"; }
  std::filesystem::path Session() const { return Settings::DataFolder() / "session.txt"; }
  std::filesystem::path Pinned() const { return Settings::DataFolder() / "epingles.txt"; }

  testsupport::TempHome home_;
  testsupport::VirtualClock clock_;
};

TEST_F(SessionTabsTest, AWindowKeepsItsUnpinnedTabsOnRealPagesSleepingOnesIncluded) {
  StandInTabWindow window;
  window.Add("https://pin.test/", "", true);
  window.Add("https://a.test/");
  window.Add(OwnPage::FileURL("rezuvid_newtab.html"));
  window.Add("");
  window.Add("https://b.test/").Sleep();
  std::vector<std::string> list{"https://before.test/"};
  // The call appends: the entry already in the list stays first, which lets several windows add to
  // one list in turn. The pinned tab, the new-tab page and the tab without an address are left
  // out.
  SessionTabs::AddSessionTo(window, list);
  EXPECT_EQ(list, (std::vector<std::string>{"https://before.test/", "https://a.test/", "https://b.test/"}));
}

TEST_F(SessionTabsTest, PrivateWebAppAndClosingWindowsContributeNothingWhoeverGathers) {
  StandInTabWindow gathering;
  gathering.Add("https://mine.test/");
  StandInTabWindow secret, app, closing;
  secret.state.IsPrivate = true;
  app.state.AppModeID = "courrier";
  closing.state.WindowClosed = true;
  // Each window gets a real page, so only its private, web-app or closed state can keep it out of
  // the file.
  for (StandInTabWindow* w : {&secret, &app, &closing}) w->Add("https://hidden.test/");
  clock_.Advance(20000);
  SessionTabs::SaveSessionPeriodic(gathering);
  EXPECT_EQ(Settings::SessionURLs(), std::vector<std::string>{"https://mine.test/"});
}

TEST_F(SessionTabsTest, LoadsWriteTheSessionAtMostEvery20SecondsPerWindow) {
  StandInTabWindow first, second;
  first.Add("https://a.test/");
  second.Add("https://b.test/");
  auto saves = [&] { return testsupport::ReadText(Session()); };
  clock_.Advance(20000);
  SessionTabs::SaveSessionPeriodic(first);
  const std::string both = "onglet\thttps://a.test/\nonglet\thttps://b.test/\n";
  EXPECT_EQ(saves(), both);

  first.tabs.clear();
  first.shown.clear();  // a change that only a further save would write
  clock_.Advance(19000);
  // 39 s on the clock, 19 s after this window's save at 20 s: refused, so the file still lists its
  // removed tab.
  SessionTabs::SaveSessionPeriodic(first);
  EXPECT_EQ(saves(), both);
  // The other window keeps its own time.
  SessionTabs::SaveSessionPeriodic(second);
  // The second window has not saved yet, so its call goes through at 39 s. It writes the whole
  // session, which is how the first window's emptied tab list reaches the file.
  EXPECT_EQ(saves(), "onglet\thttps://b.test/\n");
  first.Add("https://c.test/");
  clock_.Advance(1000);  // 20 s after the first save
  SessionTabs::SaveSessionPeriodic(first);
  EXPECT_EQ(saves(), "onglet\thttps://c.test/\nonglet\thttps://b.test/\n");
}

TEST_F(SessionTabsTest, NothingIsWrittenForTheHomeChoiceAPrivateWindowOrWhenNoWindowHasAnAddress) {
  StandInTabWindow window;
  window.Add("https://a.test/");
  clock_.Advance(20000);
  Settings::Browsing().Startup = "home";
  SessionTabs::SaveSessionPeriodic(window);
  Settings::Browsing().Startup = "RESTORE";
  window.state.IsPrivate = true;
  SessionTabs::SaveSessionPeriodic(window);
  EXPECT_FALSE(std::filesystem::exists(Session()));

  // Only pinned tabs and new-tab pages: the file stays as it was, and the
  // window still waits 20 s before it tries again.
  testsupport::WriteText(Session(), "onglet\thttps://old.test/\n");
  window.state.IsPrivate = false;
  window.tabs.clear();
  window.shown.clear();
  window.Add("https://pin.test/", "", true);
  window.Add(OwnPage::FileURL("rezuvid_newtab.html"));
  // This attempt at 20 s finds no address to save, yet it starts the wait: the call at 39.999 s is
  // refused although the window then has a real page.
  SessionTabs::SaveSessionPeriodic(window);
  EXPECT_EQ(testsupport::ReadText(Session()), "onglet\thttps://old.test/\n");
  window.Add("https://a.test/");
  clock_.Advance(19999);
  SessionTabs::SaveSessionPeriodic(window);
  EXPECT_EQ(testsupport::ReadText(Session()), "onglet\thttps://old.test/\n");
}

TEST_F(SessionTabsTest, PinningMovesATabToTheEndOfThePinnedRunAndUnpinningRightAfterIt) {
  struct Case {
    std::vector<bool> pinned;  // of t0, t1, ... before
    int index, current;
    std::vector<std::string> order;  // afterwards
  };
  // Pinning t3 puts it at index 1, right after the only pinned tab, t0. Unpinning t0 puts it after
  // t1, the one tab still pinned. With nothing pinned, t1 goes to the front.
  for (const Case& c : {Case{{true, false, false, false}, 3, 2, {"t0", "t3", "t1", "t2"}},
                        Case{{true, true, false}, 0, 0, {"t1", "t0", "t2"}},
                        Case{{false, false}, 1, 1, {"t1", "t0"}}}) {
    StandInTabWindow window;
    for (std::size_t i = 0; i < c.pinned.size(); ++i) window.Add("t" + std::to_string(i), "", c.pinned[i]);
    window.state.CurrentIndex = c.current;
    // The current tab is remembered by its state, not its index, because the move can shift it: in
    // the first case t2 goes from index 2 to 3 and must stay current.
    TabState* current = window.StateAt(c.current);
    SessionTabs::TogglePin(window, c.index);
    EXPECT_EQ(window.URLs(), c.order);
    EXPECT_EQ(window.CurrentTabState(), current);
    EXPECT_EQ(window.effects.back(), "strip");
  }
}

TEST_F(SessionTabsTest, OnlyRealPagesArePinnedAndAPinnedTabLeavesItsGroup) {
  StandInTabWindow window;
  TabState& newtab = window.Add(OwnPage::FileURL("rezuvid_newtab.html"));
  TabState& blank = window.Add("");
  // This reference is used after the tab has moved, so a tab's state must keep its address when
  // the order changes.
  TabState& grouped = window.Add("https://a.test/");
  grouped.JoinGroup("Travail", 3);
  SessionTabs::TogglePin(window, 0);
  SessionTabs::TogglePin(window, 1);
  EXPECT_FALSE(newtab.Pinned() || blank.Pinned());
  // A refused pin must leave no trace, not even a redraw of the strip.
  EXPECT_TRUE(window.effects.empty());

  SessionTabs::TogglePin(window, 2);
  EXPECT_TRUE(grouped.Pinned());
  EXPECT_EQ(grouped.PinnedURL(), "https://a.test/");
  EXPECT_EQ(grouped.GroupName(), "");
  EXPECT_EQ(grouped.GroupColor(), 0);
  // Nothing else is pinned, so the tab passes the two pages that were refused and becomes the
  // first.
  EXPECT_EQ(window.StateAt(0), &grouped);
  EXPECT_EQ(testsupport::ReadText(Pinned()), "https://a.test/\n");

  // Browsing on keeps the address it was pinned with.
  grouped.ShowAddress("https://a.test/ailleurs");
  // The list is rebuilt from each tab's pinned address, not from the page it shows now.
  SessionTabs::SyncPinned(window);
  EXPECT_EQ(Settings::Sites().PinnedURLs, std::vector<std::string>{"https://a.test/"});
  // Unpinning the last pinned tab writes an empty list.
  SessionTabs::TogglePin(window, 0);
  EXPECT_FALSE(grouped.Pinned());
  EXPECT_EQ(grouped.PinnedURL(), "");
  EXPECT_EQ(testsupport::ReadText(Pinned()), "");
}

TEST_F(SessionTabsTest, ThePinnedListComesFromEveryWindowButPrivateOnesWhichPinNothing) {
  StandInWindow before;  // opened first
  before.pinned = {"https://first.test/"};
  StandInTabWindow window;
  window.Add("https://mine.test/", "", true);
  StandInWindow secret;
  secret.is_private = true;
  secret.pinned = {"https://secret.test/"};
  // The private window is open during this sync and has a pinned address, so its absence from the
  // list shows that it was skipped.
  SessionTabs::SyncPinned(window);
  EXPECT_EQ(Settings::Sites().PinnedURLs, (std::vector<std::string>{"https://first.test/", "https://mine.test/"}));

  StandInTabWindow private_window;
  private_window.state.IsPrivate = true;
  private_window.Add("https://p.test/");
  SessionTabs::TogglePin(private_window, 0);
  // A sync asked of a private window must also leave the list as it was, with the other windows'
  // addresses intact.
  SessionTabs::SyncPinned(private_window);
  EXPECT_FALSE(private_window.Tab(0).Pinned());
  EXPECT_EQ(Settings::Sites().PinnedURLs, (std::vector<std::string>{"https://first.test/", "https://mine.test/"}));
}

}  // namespace

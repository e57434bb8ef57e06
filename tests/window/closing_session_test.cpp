// The saved session written as browser windows close, alone or while the program quits.
#include "window/closing_session.h"

#include <gtest/gtest.h>

#include "core/own_page.h"
#include "core/site_lists.h"
#include "support/temp_home.h"
#include "window/main_window.h"

namespace {

using Addresses = std::vector<std::string>;

// Of six tabs two remain, in their order: the pinned one, the one with no address and the two
// pages of the program itself are dropped.
TEST(ClosingSessionTest, AWindowKeepsItsUnpinnedTabsThatShowRealPages) {
  testsupport::TempHome home;
  EXPECT_EQ(ClosingSession::Contribution({{"https://a.test/", false},
                                          {"https://pinned.test/", true},
                                          {"", false},
                                          {OwnPage::FileURL("rezuvid_newtab.html"), false},
                                          {OwnPage::FileURL("rezuvid_historique.html"), false},
                                          {"https://b.test/", false}}),
            (Addresses{"https://a.test/", "https://b.test/"}));
}

// With true as second argument, each closing window adds its tabs after those already gathered.
// The empty window in the middle neither erases what came before nor stops what follows.
TEST(ClosingSessionTest, WindowsClosingAsTheProgramQuitsAllKeepTheirTabs) {
  testsupport::TempHome home;
  ClosingSession::BrowserWindowClosed({"https://a.test/"}, true);
  ClosingSession::BrowserWindowClosed({}, true);
  ClosingSession::BrowserWindowClosed({"https://b.test/", "https://c.test/"}, true);
  EXPECT_EQ(Settings::SessionURLs(), (Addresses{"https://a.test/", "https://b.test/", "https://c.test/"}));
}

TEST(ClosingSessionTest, AWindowClosedOnItsOwnWritesOnlyItsTabsAndNothingWhenItHasNone) {
  testsupport::TempHome home;
  ClosingSession::BrowserWindowClosed({"https://a.test/"}, true);
  // With false the window's tabs replace the saved session, so the address from the quit above is
  // gone.
  ClosingSession::BrowserWindowClosed({"https://b.test/"}, false);
  EXPECT_EQ(Settings::SessionURLs(), Addresses{"https://b.test/"});
  // Having no tabs to save leaves the session as it was and does not empty it.
  ClosingSession::BrowserWindowClosed({}, false);
  EXPECT_EQ(Settings::SessionURLs(), Addresses{"https://b.test/"});
  // A later quit starts afresh.
  ClosingSession::BrowserWindowClosed({"https://c.test/"}, true);
  // Neither the address gathered by the first quit nor the one saved since is carried over: the
  // result is the single new address.
  EXPECT_EQ(Settings::SessionURLs(), Addresses{"https://c.test/"});
}

}  // namespace

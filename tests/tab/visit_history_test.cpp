/*
 * Records visits through VisitHistory::Record and checks what it leaves in the history store. A
 * visit is spread over three parallel lists of titles, addresses and times, newest first, so an
 * index must mean the same visit in all three. The time comes from the virtual clock, and a
 * recorded visit leaves a save pending. The tests cover repeats, history not yet read from disk,
 * visits that must leave no trace, and the limit on entries.
 */
#include "tab/visit_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/history_store.h"
#include "core/own_page.h"
#include "core/settings_privacy.h"
#include "support/history_unread.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "window/main_window.h"

namespace {

class VisitHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::History().EditTitles().clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTimes().clear();
    Settings::Privacy().KeepHistory = true;
    Settings::History().SetLoaded(true);  // as a start with recording on leaves them
  }

  testsupport::TempHome home_;
  // The clock starts at 1.7e9 seconds but advances in milliseconds, so Advance(60000) adds 60 to a
  // recorded time.
  testsupport::VirtualClock clock_{1.7e9};
};

TEST_F(VisitHistoryTest, NewestFirstAndARepeatOfTheNewestOnlyTakesItsTitle) {
  VisitHistory::Record("A", "https://a.test/", false);
  clock_.Advance(60000);
  VisitHistory::Record("B", "https://b.test/", false);
  clock_.Advance(60000);
  // The capital B shows that a repeat is recognised whatever the case of the host.
  VisitHistory::Record("", "https://B.test/", false);        // a repeat: the empty title changes nothing
  VisitHistory::Record("B again", "https://b.test/", false);  // a repeat with a title
  clock_.Advance(60000);
  VisitHistory::Record("A", "https://a.test/", false);  // only the newest entry is compared

  EXPECT_EQ(Settings::History().URLs(), (std::vector<std::string>{"https://a.test/", "https://b.test/", "https://a.test/"}));
  EXPECT_EQ(Settings::History().Titles(), (std::vector<std::string>{"A", "B again", "A"}));
  // B keeps the time of its first visit, +60, although it was repeated at +120: a repeat changes
  // the title only. The second visit of A comes after three advances, hence +180.
  EXPECT_EQ(Settings::History().Times(), (std::vector<double>{1.7e9 + 180, 1.7e9 + 60, 1.7e9}));
  EXPECT_TRUE(Settings::History().SavePending());
}

// Recording was off at start, so the saved history was never read; the first
// visit once it is on must join that history, not replace it.
TEST_F(VisitHistoryTest, AVisitAfterRecordingWasOffJoinsTheSavedHistory) {
  Settings::History().EditTitles() = {"Old"};
  Settings::History().EditURLs() = {"https://old.test/"};
  Settings::History().EditTimes() = {1.6e9};
  ASSERT_TRUE(testsupport::StartWithHistoryUnread());
  // Recording is switched on only after the start, so Record itself has to bring in the saved
  // entry before it adds the new one in front.
  Settings::Privacy().KeepHistory = true;

  VisitHistory::Record("New", "https://new.test/", false);
  EXPECT_EQ(Settings::History().URLs(), (std::vector<std::string>{"https://new.test/", "https://old.test/"}));
  EXPECT_EQ(Settings::History().Times(), (std::vector<double>{1.7e9, 1.6e9}));
}

TEST_F(VisitHistoryTest, NothingIsRecordedWhereItMustNotBe) {
  struct Case {
    const char* name;
    std::string url;
    bool private_window;
    bool keep_history;
  };
  const std::string temp = OwnPage::FileURL("");
  const Case cases[] = {
      {"private window", "https://a.test/", true, true},
      {"history switched off", "https://a.test/", false, false},
      {"empty address", "", false, true},
      {"new-tab page", OwnPage::FileURL("rezuvid_newtab.html"), false, true},
      {"error page", OwnPage::FileURL("rezuvid_erreur.html"), false, true},
      {"bookmarks page", OwnPage::FileURL("rezuvid_signets.html"), false, true},
      {"history page", OwnPage::FileURL("rezuvid_historique.html"), false, true},
      {"page source", OwnPage::FileURL("rezuvid_source_3.html"), false, true},
      {"private start page", OwnPage::FileURL("rezuvid_prive.html"), false, true},
  };
  // The lists are not cleared between cases, so each refused visit must leave them empty for the
  // next. No save may become pending either, since nothing has changed.
  for (const Case& c : cases) {
    Settings::Privacy().KeepHistory = c.keep_history;
    VisitHistory::Record("t", c.url, c.private_window);
    EXPECT_TRUE(Settings::History().URLs().empty()) << c.name;
    EXPECT_FALSE(Settings::History().SavePending()) << c.name;
  }
  // The program's other pages, and any scheme, are visits like any other.
  Settings::Privacy().KeepHistory = true;
  // This page has a file address like the refused ones above, so the refusal goes by the page and
  // not by the scheme.
  VisitHistory::Record("p", OwnPage::FileURL("rezuvid_prefs.html"), false);
  VisitHistory::Record("d", "data:text/plain,x", false);
  EXPECT_EQ(Settings::History().URLs().size(), 2u);
}

TEST_F(VisitHistoryTest, TheOldestGoBeyond2000Entries) {
  // Entries are appended, so "old 0" is the newest and "old 1999" the oldest.
  for (int i = 0; i < 2000; ++i) {
    Settings::History().EditURLs().push_back("https://old.test/" + std::to_string(i));
    Settings::History().EditTitles().push_back("old " + std::to_string(i));
  }
  // With 1,500 times for 2,000 addresses, the missing 500 have to be filled in at the old end;
  // otherwise times would no longer match their visits.
  Settings::History().EditTimes().assign(1500, 5.0);  // a dates file shorter than the history
  VisitHistory::Record("new", "https://new.test/", false);
  ASSERT_EQ(Settings::History().URLs().size(), 2000u);
  EXPECT_EQ(Settings::History().Titles().size(), 2000u);
  EXPECT_EQ(Settings::History().Times().size(), 2000u);
  EXPECT_EQ(Settings::History().URLs().front(), "https://new.test/");
  // The new visit makes 2,001 entries, so the last one, "old 1999", is dropped and "old 1998"
  // becomes the oldest.
  EXPECT_EQ(Settings::History().URLs().back(), "https://old.test/1998");
  EXPECT_EQ(Settings::History().Titles().back(), "old 1998");
  // Index 1 is "old 0", moved down one place together with its own time.
  EXPECT_EQ(Settings::History().Times()[1], 5.0);
  EXPECT_EQ(Settings::History().Times().back(), 0.0);  // the filled-in times of the oldest
}

}  // namespace

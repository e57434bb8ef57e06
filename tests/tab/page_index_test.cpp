/*
 * Takes the page index through learning visits, seeding from the history, dropping old rows,
 * saving to pages.txt and reading it back. The index is shared by the whole process, so the
 * fixture resets it before and after each test and gives it a temporary home and a virtual clock.
 * A first use such as Count() loads the file or, if there is none, seeds from the history. Learn
 * then changes the rows in memory, and the file follows once the clock has moved far enough or
 * Flush is called.
 */
#include "tab/page_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "core/settings.h"
#include "core/settings_privacy.h"
#include "platform/loop.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

class PageIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PageIndex::testing::Reset();
    Settings::Privacy().KeepHistory = true;
    // With no file present the index fills itself from these two lists, so leftovers of another
    // test would turn up as rows.
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
  }
  void TearDown() override { PageIndex::testing::Reset(); }

  fs::path File() { return Settings::DataFolder() / "pages.txt"; }
  // An empty file, never overwritten by a save still on its way to the worker.
  void StartEmpty() {
    // The file's mere presence matters too: it stops the seeding even while the history still
    // holds entries, as in the second half of the 801st page's test.
    Settings::testing::WaitForDataFileWrites();
    WriteText(File(), "");
  }
  // Acts as a restart: the rows in memory are dropped and read again from the file, so whatever
  // the test expects back must have been saved before.
  void NewRun() {
    PageIndex::testing::Reset();
    PageIndex::EnsureLoaded();
  }

  testsupport::TempHome home_;
  // The .75 shows where fractions survive: a row in memory keeps it, the file does not.
  testsupport::VirtualClock clock_{1700000000.75};
};

TEST_F(PageIndexTest, OnlyWebPagesAreLearnedAndAnAddressInOtherCaseIsTheSamePage) {
  StartEmpty();
  // Being https is not enough: the last address is refused for the name it contains, and the third
  // for its host.
  for (const char* url : {"file:///tmp/a.html", "about:blank", "http://vovazur.ido/pagenote?x=1",
                          "file:///run/rezuvid/rezuvid_erreur.html", "https://x.test/rezuvid_erreur"})
    PageIndex::Learn(url, "T");
  EXPECT_EQ(PageIndex::Count(), 0);

  PageIndex::Learn("https://Example.com/Page", "  First title ");
  PageIndex::Learn("HTTPS://EXAMPLE.COM/PAGE", "");
  // Only case is ignored in the comparison. The closing slash makes this a second row, while the
  // line before it added a visit to the first.
  PageIndex::Learn("https://example.com/Page/", "Slash");
  ASSERT_EQ(PageIndex::Count(), 2);
  EXPECT_EQ(PageIndex::UrlAt(0), "https://Example.com/Page");
  EXPECT_EQ(PageIndex::TitleAt(0), "First title");  // an empty title keeps the stored one
  EXPECT_EQ(PageIndex::VisitsAt(0), 2);
  EXPECT_EQ(PageIndex::TimeAt(0), 1700000000.75);
  EXPECT_EQ(PageIndex::IndexOfURL("https://example.com/page"), 0);
  EXPECT_EQ(PageIndex::IndexOfURL("https://example.com/other"), -1);
}

TEST_F(PageIndexTest, The801stPageRemovesTheOldestVisitSeededEntriesFirst) {
  for (int i = 0; i < 805; ++i) Settings::History().EditURLs().push_back("https://seed.test/" + std::to_string(i));
  Settings::History().EditTitles().assign(805, "");
  EXPECT_EQ(PageIndex::Count(), 805);  // seeding is not limited

  PageIndex::Learn("https://new.test/1", "");
  // One new address pushes out one row, however far the index is over 800: 805 + 1 - 1 = 805. All
  // seeds have time 0, so the tie falls on the one standing first, seed.test/0.
  EXPECT_EQ(PageIndex::Count(), 805);
  EXPECT_EQ(PageIndex::UrlAt(0), "https://seed.test/1");  // the newest history entry went first

  PageIndex::testing::Reset();
  StartEmpty();
  for (int i = 0; i < 800; ++i) {
    // Page 5 gets 1699999900, a hundred seconds before page 0, so a removal by position instead of
    // by time would drop the wrong row.
    clock_.SetWall(1700000000 + (i == 5 ? -100 : i));  // page 5 is the oldest visit
    PageIndex::Learn("https://p.test/" + std::to_string(i), "");
  }
  PageIndex::Learn("https://p.test/new", "");
  ASSERT_EQ(PageIndex::Count(), 800);
  EXPECT_EQ(PageIndex::IndexOfURL("https://p.test/5"), -1);
  EXPECT_EQ(PageIndex::UrlAt(799), "https://p.test/new");
}

TEST_F(PageIndexTest, FileKeepsWholeSecondsBlankHoldingAddressesAndCleanTitles) {
  StartEmpty();
  PageIndex::Learn("https://example.com/a b  c", "Tab\there");
  // The save falls due 3000 after the visit on the virtual clock: one short of that the file is
  // still untouched.
  clock_.Advance(2999);
  EXPECT_EQ(ReadText(File()), "");
  clock_.Advance(1);
  // The time is cut, not rounded: 1700000000.75 would round to ...001. A tab in a title becomes a
  // blank because tabs separate the fields, while the address stands last and can keep its blanks.
  EXPECT_EQ(ReadText(File()), "Tab here\t1700000000 1 https://example.com/a b  c\n");

  NewRun();
  ASSERT_EQ(PageIndex::Count(), 1);
  EXPECT_EQ(PageIndex::UrlAt(0), "https://example.com/a b  c");
  EXPECT_EQ(PageIndex::TimeAt(0), 1700000000);
}

// The file is written at a first run's seeding and after every burst of visits, while windows
// start and pages load: a disk busy elsewhere holds the worker, the loop goes on, and the old
// file stays whole until the new one replaces it.
TEST_F(PageIndexTest, TheSeedingAndEachBurstOfVisitsAreWrittenByTheWorkerTheOldFileWholeUntilReplaced) {
  Settings::History().EditURLs() = {"https://h.test/"};
  Settings::History().EditTitles() = {"H"};
  // Each case gives the file's earlier text, the step that causes the write and the text expected.
  // The first has no earlier text, since a file already there would prevent the seeding.
  testsupport::ExpectWrittenByTheWorker(
      File(),
      {{"first run", nullptr, [] { PageIndex::EnsureLoaded(); }, "H\t0 1 https://h.test/\n"},
       {"visits", "O\t1600000000 1 https://o.test/\n",
        [this] {
          PageIndex::Learn("https://b.test/", "B");
          clock_.Advance(3000);
        },
        "O\t1600000000 1 https://o.test/\nB\t1700000000 1 https://b.test/\n"}},
      [] { PageIndex::testing::Reset(); });
}

TEST_F(PageIndexTest, DamagedLinesAreSkippedAndOddVisitsRead) {
  // A good line is a title, a tab, then time, visits and address with exactly one blank between
  // them. A doubled or leading blank leaves a part empty and the line is dropped, whereas
  // unreadable numbers are mended: time becomes 0, visits at least 1, and 2.7 is cut to 2.
  WriteText(File(),
            "Zero\t5 0 https://a.test/\n"
            "Negative\t5 -3 https://b.test/\n"
            "Text\tx y https://c.test/\n"
            "Fraction\t5 2.7 https://d.test/\textra field\n"
            "One blank\t5 https://skipped.test/\n"
            "Lead blank\t 5 3 https://skipped.test/\n"
            "Double blank\t5  3 https://skipped.test/\n"
            "No address\t5 3 \n"
            "No field two\n");
  ASSERT_EQ(PageIndex::Count(), 4);
  EXPECT_EQ(PageIndex::VisitsAt(0), 1);
  EXPECT_EQ(PageIndex::VisitsAt(1), 1);
  EXPECT_EQ(PageIndex::VisitsAt(2), 1);
  EXPECT_EQ(PageIndex::TimeAt(2), 0);
  EXPECT_EQ(PageIndex::VisitsAt(3), 2);
  EXPECT_EQ(PageIndex::UrlAt(3), "https://d.test/");
}

TEST_F(PageIndexTest, VisitCountsSaturateAtTheLargestWholeNumber) {
  // The first row sits at the limit, the second one past it, and 1e400 is beyond even a double.
  // All must read as 2147483647, and one more visit must not wrap them to a negative count.
  WriteText(File(),
            "Top\t5 2147483647 https://a.test/\n"
            "Past top\t5 2147483648 https://b.test/\n"
            "Huge\t5 1e400 https://c.test/\n");
  ASSERT_EQ(PageIndex::Count(), 3);
  for (const char* url : {"https://a.test/", "https://b.test/", "https://c.test/"}) PageIndex::Learn(url, "");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PageIndex::VisitsAt(i), 2147483647) << i;
  PageIndex::Flush();
  EXPECT_EQ(ReadText(File()).find("-2147483648"), std::string::npos);
  NewRun();
  EXPECT_EQ(PageIndex::VisitsAt(0), 2147483647);
}

TEST_F(PageIndexTest, SeedsWebAddressesOfTheHistoryOnceAndWritesAtOnce) {
  // The file address is skipped, leaving three rows. HTTP in capitals passes as a web address and
  // is stored as written.
  Settings::History().EditURLs() = {"https://b.test/", "file:///x", "HTTP://a.test/", "https://b.test/"};
  Settings::History().EditTitles() = {"B", "X", "A", "B again"};
  ASSERT_EQ(PageIndex::Count(), 3);  // duplicates stay
  EXPECT_EQ(PageIndex::TitleAt(1), "A");
  EXPECT_EQ(PageIndex::TimeAt(0), 0);
  // The clock has not moved: unlike a learned visit, seeding does not wait for the delay. Its rows
  // get time 0 and one visit.
  EXPECT_EQ(ReadText(File()),
            "B\t0 1 https://b.test/\nA\t0 1 HTTP://a.test/\nB again\t0 1 https://b.test/\n");

  // The file exists by now, so this later history entry must not be seeded.
  Settings::History().EditURLs().push_back("https://c.test/");
  NewRun();
  EXPECT_EQ(PageIndex::Count(), 3);
}

// Read at its first use, or on a worker from the start (a use before the worker is done waits
// for it; after, the loop has taken it): the same rows.
class PageIndexReadTest : public PageIndexTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PageIndexReadTest, ALongFileKeepsItsHighestRankingRowsWhereverTheyStandAndTheNextSaveOnlyThose) {
  // An older version's file (or another tool's), far past what the index ever holds: on its
  // first line a page visited 500 times ten minutes ago, then visits of one each, older to newer.
  constexpr int kRows = 30000;
  std::string text = "Top\t1699999400 500 https://top.test/\nbad line\n";
  for (int i = 0; i < kRows; ++i)
    text += "T" + std::to_string(i) + "\t" + std::to_string(1600000000 + i) + " 1 https://p.test/" + std::to_string(i) + "\n";
  WriteText(File(), text);
  const std::string read = GetParam();
  if (read != "at its use") {
    PageIndex::LoadOffLoop();
    // Nothing has run the loop since the load began, so it still counts as loading. In the case
    // used at once, Count() below has to finish the load itself.
    EXPECT_TRUE(PageIndex::Loading());
  }
  if (read == "taken on the loop") ASSERT_TRUE(platform::RunLoopUntil([] { return !PageIndex::Loading(); }, 10000));
  // Reading keeps 2000 rows, more than the 800 that learning aims at: the top page and the 1999
  // newest others, 28001 to 29999. The bad line takes no place.
  ASSERT_EQ(PageIndex::Count(), 2000);
  EXPECT_FALSE(PageIndex::Loading());
  EXPECT_EQ(PageIndex::UrlAt(0), "https://top.test/");  // in the file's order
  EXPECT_EQ(PageIndex::VisitsAt(0), 500);
  EXPECT_EQ(PageIndex::UrlAt(1), "https://p.test/28001");
  EXPECT_EQ(PageIndex::UrlAt(1999), "https://p.test/29999");
  EXPECT_EQ(PageIndex::IndexOfURL("https://p.test/28000"), -1);

  // The index is over 800, so this visit replaces one row and the count stays 2000. Age decides
  // here: 28001 has time 1600028001, far older than the top page's.
  PageIndex::Learn("https://new.test/", "New");
  PageIndex::Flush();
  const std::string saved = ReadText(File());
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2000);
  EXPECT_TRUE(saved.starts_with("Top\t1699999400 500 https://top.test/\n"));
  EXPECT_TRUE(saved.ends_with("\nNew\t1700000000 1 https://new.test/\n"));
  EXPECT_EQ(saved.find("https://p.test/28001\n"), std::string::npos);  // the oldest visit made way
  NewRun();
  EXPECT_EQ(PageIndex::Count(), 2000);
  EXPECT_EQ(PageIndex::UrlAt(0), "https://top.test/");
  EXPECT_EQ(PageIndex::UrlAt(1999), "https://new.test/");
}

INSTANTIATE_TEST_SUITE_P(Reads, PageIndexReadTest,
                         ::testing::Values("at its use", "on a worker, used at once", "taken on the loop"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so blanks and commas are dropped: "at its use" becomes
                           // "atitsuse". The results must stay distinct.
                           std::string name;
                           for (const char* c = info.param; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

TEST_F(PageIndexTest, TitleForHostTakesTheShortestTitledAddress) {
  StartEmpty();
  PageIndex::Learn("https://www.site.test/long/path", "Long");
  // The shortest address of the host, but without a title it cannot answer. The next two are
  // equally long, and the one learned first wins.
  PageIndex::Learn("https://site.test/", "");
  PageIndex::Learn("https://site.test/ab", "First short");
  PageIndex::Learn("https://site.test/cd", "Second short");
  PageIndex::Learn("http://intranet/", "Intranet");
  EXPECT_EQ(PageIndex::TitleForHost("site.test"), "First short");
  EXPECT_EQ(PageIndex::TitleForHost("SITE.test"), "First short");
  EXPECT_EQ(PageIndex::TitleForHost("intranet"), "Intranet");
  EXPECT_EQ(PageIndex::TitleForHost("none.test"), "");
  EXPECT_EQ(PageIndex::HostOf("http://vovazur.ido/cmd"), "vovazur.ido");
  EXPECT_EQ(PageIndex::HostOf(" https://u@WWW.Host.test:81/x"), "host.test");
}

TEST_F(PageIndexTest, HistoryOffLearnsNothingQuitWritesAndClearEmpties) {
  StartEmpty();
  Settings::Privacy().KeepHistory = false;
  PageIndex::Learn("https://a.test/", "A");
  EXPECT_EQ(PageIndex::Count(), 0);

  Settings::Privacy().KeepHistory = true;
  PageIndex::Learn("https://a.test/", "A");
  PageIndex::Flush();
  EXPECT_EQ(ReadText(File()), "A\t1700000000 1 https://a.test/\n");

  // Clearing empties the file at once, with no Flush and no clock step.
  PageIndex::Clear();
  EXPECT_EQ(ReadText(File()), "");
  EXPECT_EQ(PageIndex::Count(), 0);
}

}  // namespace

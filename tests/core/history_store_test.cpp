/*
 * Checks how the visit history is saved, read back, trimmed, removed from and cleared. It lives in
 * three parallel lists, newest first, where one index is one visit; on disk a row is title,
 * address and whole seconds, separated by tabs. Visits schedule a delayed save that the virtual
 * clock sets off, while Flush, SaveFile, RemoveEntry and Clear are checked right after the call.
 * An older layout kept the times in a second file, and several tests cover reading it and leaving
 * it behind. The lists belong to the process, so Reload empties them to imitate a new start.
 */
#include "core/history_store.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "core/setting_values.h"
#include "core/settings.h"
#include "platform/crypto.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "webapps/webapps.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::TempHome;
using testsupport::VirtualClock;
using testsupport::WriteText;
using List = std::vector<std::string>;

// The last line of a dates file written with that list text.
std::string ListMark(const std::string& list) {
  // The hash covers the exact text of the list, line ends included, so any changed, missing or
  // added row gives another mark.
  return "#liste " + platform::crypto::HashHex(platform::crypto::Digest::Sha256, list) + "\n";
}

class HistoryStoreTest : public ::testing::Test {
 protected:
  fs::path Path(const char* name) { return Settings::DataFolder() / name; }
  // What the visit record does: the newest entry goes first.
  void Visit(const std::string& title, const std::string& url, double time) {
    // All three lists take the new entry at the front before the save is asked for; one left out
    // would shift every later title, address or time against the others.
    Settings::History().EditTitles().insert(Settings::History().Titles().begin(), title);
    Settings::History().EditURLs().insert(Settings::History().URLs().begin(), url);
    Settings::History().EditTimes().insert(Settings::History().Times().begin(), time);
    Settings::History().SaveLater();
  }
  // The history as a new run reads it.
  void Reload() {
    // Emptied first, so that nothing left in memory can pass for something read from disk.
    Settings::History().EditTitles().clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTimes().clear();
    // Marks the settings as not yet loaded, so that Load reads the files again.
    Settings::Current().Loaded = false;
    Settings::Load();
  }
  // Replaces the lists without asking for a save, so the file on disk stays as it was.
  void SetHistory(List titles, List urls, std::vector<double> times) {
    Settings::History().EditTitles() = std::move(titles);
    Settings::History().EditURLs() = std::move(urls);
    Settings::History().EditTimes() = std::move(times);
  }
  TempHome home_;
  VirtualClock clock_;
};

TEST_F(HistoryStoreTest, ABurstOfVisitsIsWrittenOnce2500MsAfterItsFirst) {
  Visit("A", "https://a.example/", 1700000000);
  clock_.Advance(500);
  Visit("B", "https://b.example/", 1700000000.5);
  clock_.Advance(500);
  Visit("C", "https://c.example/", 1700000001);
  // 500, 500 and 1499 ms make 2499 since the first visit, so nothing is written yet. The next
  // millisecond completes 2500, although the last visit is then only 1500 ms old: later visits do
  // not push the save back.
  clock_.Advance(1499);
  EXPECT_FALSE(fs::exists(Path("historique.txt")));
  clock_.Advance(1);
  EXPECT_EQ(ReadText(Path("historique.txt")),
            "C\thttps://c.example/\t1700000001\nB\thttps://b.example/\t1700000000\nA\thttps://a.example/\t1700000000\n");
  EXPECT_FALSE(Settings::History().SavePending());

  // The change is made without SaveLater, so a second write by a timer still running would show up
  // in the file.
  Settings::History().EditTitles()[0] = "changed without asking for a save";
  clock_.Advance(10000);
  EXPECT_EQ(ReadText(Path("historique.txt")).substr(0, 2), "C\t");
}

TEST_F(HistoryStoreTest, ClosingAWindowWritesAtOnceAndTheTimerThenFindsNothing) {
  Visit("A", "https://a.example/", 1700000000);
  clock_.Advance(1000);
  // Flush comes 1000 ms into the wait and writes without waiting for the other 1500.
  Settings::History().Flush();
  EXPECT_EQ(ReadText(Path("historique.txt")), "A\thttps://a.example/\t1700000000\n");
  // Changes memory only. Had the timer survived the flush, it would write this title when the
  // clock moves on.
  Settings::History().EditTitles()[0] = "not saved";
  clock_.Advance(5000);
  EXPECT_EQ(ReadText(Path("historique.txt")), "A\thttps://a.example/\t1700000000\n");
}

// A burst of visits is saved while pages load, a starting window's first among them: the worker
// writes it, the old file whole until the new one replaces it. A list whose times an older
// version kept beside it is written at once, so that those times go only once it holds them.
TEST_F(HistoryStoreTest, ABurstOfVisitsIsWrittenByTheWorkerTheOldFileWholeUntilReplaced) {
  const std::string old = "O\thttps://o.example/\t1600000000\n";
  const struct {
    bool older_dates;
    bool written_at_once;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.older_dates ? "older dates beside" : "one file");
    // Puts the lists back to the one old row, since the case before added a visit to them.
    SetHistory({"O"}, {"https://o.example/"}, {1600000000});
    if (c.older_dates) WriteText(Path("historique-dates.txt"), "1600000000\n");
    // The result is what the file holds while writes are held back. The old text means the save
    // was left to the worker; anything else means it was written on the spot.
    const std::optional<std::string> now = testsupport::OnDiskWhileWritesHeld(Path("historique.txt"), old, [&] {
      Visit("A", "https://a.example/", 1700000000);
      clock_.Advance(2500);
    });
    EXPECT_FALSE(Settings::History().SavePending());
    // One comparison serves both cases: still the old text with one file, already replaced when
    // older dates lie beside it.
    EXPECT_EQ(now == old, !c.written_at_once);
    // Both ways end with the same file, the new visit before the old row, and without a separate
    // dates file.
    EXPECT_EQ(ReadText(Path("historique.txt")), "A\thttps://a.example/\t1700000000\n" + old);
    EXPECT_FALSE(testsupport::Exists(Path("historique-dates.txt")));
  }
}

TEST_F(HistoryStoreTest, TimesKeepTheirFractionInMemoryAndWholeSecondsOnDisk) {
  Visit("A", "https://a.example/", 1700000000.75);
  clock_.Advance(2500);
  // The .75 stays in memory for as long as the program runs. On disk it is cut off and not
  // rounded, since rounding would give 1700000001.
  EXPECT_EQ(Settings::History().Times()[0], 1700000000.75);
  EXPECT_EQ(ReadText(Path("historique.txt")), "A\thttps://a.example/\t1700000000\n");
  Reload();
  EXPECT_EQ(Settings::History().URLs(), List{"https://a.example/"});
  EXPECT_EQ(Settings::History().Times(), std::vector<double>{1700000000});
}

TEST_F(HistoryStoreTest, DatesFileIsAlignedWithTheAddresses) {
  WriteText(Path("historique.txt"), "A\ta\nB\tb\nC\tc\n");
  // Two times for three rows: the last row gets 0, which stands for an unknown time.
  WriteText(Path("historique-dates.txt"), "30\n20\n");
  Reload();
  EXPECT_EQ(Settings::History().Times(), (std::vector<double>{30, 20, 0}));

  // A line that is no number still takes up its place and becomes 0, so the 10 after it stays with
  // the third row. The two lines too many are dropped.
  WriteText(Path("historique-dates.txt"), "30\nnot a time\n10\n5\n4\n");
  Reload();
  EXPECT_EQ(Settings::History().Times(), (std::vector<double>{30, 0, 10}));
}

TEST_F(HistoryStoreTest, OlderFilesGiveTheirTimesOnlyToTheListTheyWereWrittenWith) {
  const std::string list = "C\thttps://c.test/\nA\thttps://a.test/\nB\thttps://b.test/\n";
  const List urls = {"https://c.test/", "https://a.test/", "https://b.test/"};
  // A mark that fits the list lets the times through. The second mark belongs to a list without
  // the newest row, where taking the times by position would give C the time of A, so all become
  // 0. Without a mark the times are taken as they stand.
  const struct {
    std::string dates;
    std::vector<double> times;
  } cases[] = {
      {"30\n20\n10\n" + ListMark(list), {30, 20, 10}},
      {"20\n10\n" + ListMark("A\thttps://a.test/\nB\thttps://b.test/\n"), {0, 0, 0}},  // another version's
      {"31\n21\n11\n", {31, 21, 11}},  // named no list
  };
  for (const auto& c : cases) {
    WriteText(Path("historique.txt"), list);
    WriteText(Path("historique-dates.txt"), c.dates);
    Reload();
    EXPECT_EQ(Settings::History().URLs(), urls);
    EXPECT_EQ(Settings::History().Times(), c.times) << c.dates;
  }
  // The next save carries the times in the list and leaves the older file behind.
  ASSERT_TRUE(Settings::History().SaveFile());
  EXPECT_FALSE(fs::exists(Path("historique-dates.txt")));
  Reload();
  // The times are those of the last case, now read from the list's third column, since the dates
  // file is gone.
  EXPECT_EQ(Settings::History().Times(), (std::vector<double>{31, 21, 11}));
}

TEST_F(HistoryStoreTest, AFileLongerThanTheRecordKeepsIsReadToItsNewest2000Rows) {
  std::string text;
  // Row i carries the time 5000 - i, so each row can be recognised by its time. The last one kept
  // is row 1999, with 3001.
  for (int i = 0; i < 2600; ++i) text += "T\thttps://" + std::to_string(i) + ".test/\t" + std::to_string(5000 - i) + "\n";
  WriteText(Path("historique.txt"), text);
  Reload();
  ASSERT_EQ(Settings::History().URLs().size(), 2000u);
  EXPECT_EQ(Settings::History().URLs().back(), "https://1999.test/");
  EXPECT_EQ(Settings::History().Times().size(), 2000u);
  EXPECT_EQ(Settings::History().Times().back(), 3001);
}

// A save killed at any moment leaves a list whose every row has its own date:
// one version or the other, never the rows of one beside the dates of another.
TEST_F(HistoryStoreTest, ASaveKilledAtAnyMomentLeavesEveryDateWithItsRow) {
  // The versions differ in length and share their last two rows. With the rows of one beside the
  // dates of the other, B would get the date of D, so a mixture cannot go unnoticed.
  const List titles[2] = {{"B", "A"}, {"D", "C", "B", "A"}};
  const List urls[2] = {{"https://b.test/", "https://a.test/"},
                        {"https://d.test/", "https://c.test/", "https://b.test/", "https://a.test/"}};
  const std::vector<double> times[2] = {{1700000020, 1700000010},
                                        {1700000040, 1700000030, 1700000020, 1700000010}};
  // A fixed seed gives the same draws on every run; the exact moment of the kill still depends on
  // the scheduler.
  std::mt19937 random(20261219);
  for (int round = 0; round < 50; ++round) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    // The child saves the two versions in turn until it is killed. It works on its own copy of the
    // lists but in the same home, so the parent finds its files there.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fds[0]);
      for (int n = 0;; ++n) {
        SetHistory(titles[n % 2], urls[n % 2], times[n % 2]);
        Settings::History().SaveFile();
        // One byte reports each finished save. _exit leaves without running destructors or the
        // test's teardown, which the child must not do to the home it shares with the parent.
        if (write(pipe_fds[1], "s", 1) != 1) _exit(1);
      }
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies early, and
    // the test fails instead of waiting for ever.
    close(pipe_fds[1]);
    // Some saves end whole, then the next is cut short wherever it stands.
    const int saves = 1 + static_cast<int>(random() % 3);
    char byte;
    // Waits for one to three whole saves, so that a complete file exists before the kill.
    for (int n = 0; n < saves; ++n) ASSERT_EQ(read(pipe_fds[0], &byte, 1), 1);
    // Giving up the processor 0 to 63 times moves the kill to different points of the next save.
    for (unsigned turns = random() % 64; turns > 0; --turns) sched_yield();
    // SIGKILL cannot be caught, so the child has no chance to finish or tidy up a save.
    kill(child, SIGKILL);
    // Once this returns the child is gone, so nothing can change the files while they are read
    // below.
    waitpid(child, nullptr, 0);
    close(pipe_fds[0]);
    Reload();
    // The number of rows only picks the version to compare with. Any number other than two is held
    // against the longer one, so a list cut short fails the checks.
    const int version = Settings::History().URLs().size() == urls[0].size() ? 0 : 1;
    EXPECT_EQ(Settings::History().URLs(), urls[version]) << "round " << round;
    EXPECT_EQ(Settings::History().Times(), times[version]) << "round " << round;
  }
}

TEST_F(HistoryStoreTest, HistorySwitchedOffAtStartIsNotRead) {
  WriteText(Path("historique.txt"), "A\ta\n");
  // The switch is read from the settings file in the same Load, so it has to take effect before
  // the history would be read.
  WriteText(Path("reglages.txt"), "keephist\t0\n");
  Reload();
  EXPECT_TRUE(Settings::History().URLs().empty());
  EXPECT_TRUE(Settings::History().Times().empty());
}

TEST_F(HistoryStoreTest, RemovalMatchesAddressAnyCaseWithin1500Ms) {
  const double t = 1700000000;
  // The time is given in milliseconds while the list holds seconds. The distance must be below
  // 1500 ms on either side: 1499 matches and 1500 does not. The last row has the right time for
  // the other address and removes nothing.
  const struct {
    const char* url;
    double timeMs;
    bool removed;
  } cases[] = {
      {"https://a.example/", t * 1000 + 1499, true},
      {"https://a.example/", t * 1000 - 1499, true},
      {"HTTPS://A.EXAMPLE/", t * 1000, true},
      {"https://a.example/", t * 1000 + 1500, false},
      {"https://b.example/", t * 1000, false},
  };
  for (const auto& c : cases) {
    SetHistory({"B", "A"}, {"https://b.example/", "https://a.example/"}, {t + 100, t});
    // Removed before each case, so that a file found afterwards can only come from this removal.
    fs::remove(Path("historique.txt"));
    Settings::History().RemoveEntry(c.url, c.timeMs);
    EXPECT_EQ(Settings::History().URLs().size(), c.removed ? 1u : 2u) << c.url << " " << c.timeMs;
    EXPECT_EQ(fs::exists(Path("historique.txt")), c.removed);  // written at once, or not at all
  }
}

TEST_F(HistoryStoreTest, RemovalTakesOnlyTheNewerOfTwoMatches) {
  SetHistory({"new", "old"}, {"https://a.example/", "https://a.example/"}, {1700000001, 1700000000});
  // The time lies 500 ms from both entries, so both match. The search ends at the first one in the
  // list, which is the newer.
  Settings::History().RemoveEntry("https://a.example/", 1700000000500);
  EXPECT_EQ(Settings::History().Titles(), List{"old"});
  EXPECT_EQ(ReadText(Path("historique.txt")), "old\thttps://a.example/\t1700000000\n");
}

TEST_F(HistoryStoreTest, RemovalInAWebAppChangesOnlyMemory) {
  WriteText(Path("historique.txt"), "A\thttps://a.example/\n");
  SetHistory({"A"}, {"https://a.example/"}, {1700000000});
  // The flag holds for the whole process, so it is set around the one call and put back before the
  // checks.
  WebApps::testing::SetWebAppProcess(true);
  Settings::History().RemoveEntry("https://a.example/", 1700000000000);
  WebApps::testing::SetWebAppProcess(false);
  EXPECT_TRUE(Settings::History().URLs().empty());
  // The entry is gone from memory, but the file keeps its row: a web app must not write over the
  // browser's history.
  EXPECT_EQ(ReadText(Path("historique.txt")), "A\thttps://a.example/\n");
}

TEST_F(HistoryStoreTest, ClearingForgetsEveryTraceOfVisits) {
  SetHistory({"A"}, {"https://a.example/"}, {1700000000});
  // Visits leave traces outside the history too: the hosts reached only with "www", the zoom of
  // each site and the download log. Each gets an entry here, so that clearing has something to
  // remove.
  Settings::WwwOnlyAdd("bare.example");
  Settings::SetSiteZoom("https://zoomed.example/page", 1.5);
  WriteText(Path("journal-telechargements.txt"), "log\n");
  // Copies that saves cut short left behind, with the addresses they held.
  const char* const leftovers[] = {".historique.txt.Ab12Cd", ".historique-dates.txt.x9Y8z7", ".sites-www.txt.QQQQQQ",
                                   ".zoom-sites.txt.ZZZZZZ"};
  for (const char* left : leftovers) WriteText(Path(left), "A\thttps://a.example/\n");
  Settings::History().Clear();
  // The names end in a random part, so clearing has to find these copies by the file name they
  // begin with.
  for (const char* left : leftovers) EXPECT_FALSE(fs::exists(Path(left))) << left;
  EXPECT_TRUE(Settings::History().URLs().empty() && Settings::History().Titles().empty() && Settings::History().Times().empty());
  EXPECT_EQ(ReadText(Path("historique.txt")), "");
  EXPECT_FALSE(fs::exists(Path("historique-dates.txt")));
  // Tells an emptied list from a missing one: the history file stays with nothing in it, while the
  // www list and the download log are deleted.
  EXPECT_TRUE(fs::exists(Path("historique.txt")));
  EXPECT_FALSE(fs::exists(Path("sites-www.txt")));
  EXPECT_FALSE(fs::exists(Path("journal-telechargements.txt")));
  EXPECT_TRUE(Settings::Sites().WwwOnlyHosts.empty());
  EXPECT_TRUE(Settings::Sites().ZoomHosts.empty());
  EXPECT_EQ(ReadText(Path("zoom-sites.txt")), "");
  // The file is put back after clearing. A lookup that read it again would find the host and bring
  // back what was just forgotten.
  WriteText(Path("sites-www.txt"), "bare.example\n");
  EXPECT_FALSE(Settings::WwwOnlyHas("bare.example"));  // the list counts as read for this run
}

}  // namespace

#include "core/history_store.h"

#include <gtest/gtest.h>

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
  return "#liste " + platform::crypto::HashHex(platform::crypto::Digest::Sha256, list) + "\n";
}

class HistoryStoreTest : public ::testing::Test {
 protected:
  fs::path Path(const char* name) { return Settings::DataFolder() / name; }
  // What the visit record does: the newest entry goes first.
  void Visit(const std::string& title, const std::string& url, double time) {
    Settings::HistTitles.insert(Settings::HistTitles.begin(), title);
    Settings::HistURLs.insert(Settings::HistURLs.begin(), url);
    Settings::HistTimes.insert(Settings::HistTimes.begin(), time);
    Settings::SaveHistoryLater();
  }
  // The history as a new run reads it.
  void Reload() {
    Settings::HistTitles.clear();
    Settings::HistURLs.clear();
    Settings::HistTimes.clear();
    Settings::Loaded = false;
    Settings::Load();
  }
  void SetHistory(List titles, List urls, std::vector<double> times) {
    Settings::HistTitles = std::move(titles);
    Settings::HistURLs = std::move(urls);
    Settings::HistTimes = std::move(times);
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
  clock_.Advance(1499);
  EXPECT_FALSE(fs::exists(Path("historique.txt")));
  clock_.Advance(1);
  EXPECT_EQ(ReadText(Path("historique.txt")), "C\thttps://c.example/\nB\thttps://b.example/\nA\thttps://a.example/\n");
  EXPECT_EQ(ReadText(Path("historique-dates.txt")),
            "1700000001\n1700000000\n1700000000\n" + ListMark(ReadText(Path("historique.txt"))));
  EXPECT_FALSE(Settings::HistSavePending);

  Settings::HistTitles[0] = "changed without asking for a save";
  clock_.Advance(10000);
  EXPECT_EQ(ReadText(Path("historique.txt")).substr(0, 2), "C\t");
}

TEST_F(HistoryStoreTest, ClosingAWindowWritesAtOnceAndTheTimerThenFindsNothing) {
  Visit("A", "https://a.example/", 1700000000);
  clock_.Advance(1000);
  Settings::FlushHistory();
  EXPECT_EQ(ReadText(Path("historique.txt")), "A\thttps://a.example/\n");
  Settings::HistTitles[0] = "not saved";
  clock_.Advance(5000);
  EXPECT_EQ(ReadText(Path("historique.txt")), "A\thttps://a.example/\n");
}

TEST_F(HistoryStoreTest, TimesKeepTheirFractionInMemoryAndWholeSecondsOnDisk) {
  Visit("A", "https://a.example/", 1700000000.75);
  clock_.Advance(2500);
  EXPECT_EQ(Settings::HistTimes[0], 1700000000.75);
  EXPECT_EQ(ReadText(Path("historique-dates.txt")), "1700000000\n" + ListMark("A\thttps://a.example/\n"));
  Reload();
  EXPECT_EQ(Settings::HistURLs, List{"https://a.example/"});
  EXPECT_EQ(Settings::HistTimes, std::vector<double>{1700000000});
}

TEST_F(HistoryStoreTest, DatesFileIsAlignedWithTheAddresses) {
  WriteText(Path("historique.txt"), "A\ta\nB\tb\nC\tc\n");
  WriteText(Path("historique-dates.txt"), "30\n20\n");
  Reload();
  EXPECT_EQ(Settings::HistTimes, (std::vector<double>{30, 20, 0}));

  WriteText(Path("historique-dates.txt"), "30\nnot a time\n10\n5\n4\n");
  Reload();
  EXPECT_EQ(Settings::HistTimes, (std::vector<double>{30, 0, 10}));
}

TEST_F(HistoryStoreTest, TimesOfAnotherVersionOfTheListAreNeverPutOnItsRows) {
  const List titles = {"C", "A", "B"}, urls = {"https://c.test/", "https://a.test/", "https://b.test/"};
  SetHistory({"A", "B"}, {"https://a.test/", "https://b.test/"}, {20, 10});
  ASSERT_TRUE(Settings::SaveHistoryFile());
  const std::string older_dates = ReadText(Path("historique-dates.txt"));
  // A visit, and the run ends between the two writes: the new list beside the older dates.
  SetHistory(titles, urls, {30, 20, 10});
  ASSERT_TRUE(Settings::SaveHistoryFile());
  WriteText(Path("historique-dates.txt"), older_dates);
  Reload();
  EXPECT_EQ(Settings::HistURLs, urls);
  EXPECT_EQ(Settings::HistTimes, (std::vector<double>{0, 0, 0}));

  // Written together they pair, and so do the files of versions that named no list.
  SetHistory(titles, urls, {30, 20, 10});
  ASSERT_TRUE(Settings::SaveHistoryFile());
  Reload();
  EXPECT_EQ(Settings::HistTimes, (std::vector<double>{30, 20, 10}));
  WriteText(Path("historique-dates.txt"), "31\n21\n11\n");
  Reload();
  EXPECT_EQ(Settings::HistTimes, (std::vector<double>{31, 21, 11}));
}

TEST_F(HistoryStoreTest, HistorySwitchedOffAtStartIsNotRead) {
  WriteText(Path("historique.txt"), "A\ta\n");
  WriteText(Path("reglages.txt"), "keephist\t0\n");
  Reload();
  EXPECT_TRUE(Settings::HistURLs.empty());
  EXPECT_TRUE(Settings::HistTimes.empty());
}

TEST_F(HistoryStoreTest, RemovalMatchesAddressAnyCaseWithin1500Ms) {
  const double t = 1700000000;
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
    fs::remove(Path("historique.txt"));
    Settings::RemoveHistoryEntry(c.url, c.timeMs);
    EXPECT_EQ(Settings::HistURLs.size(), c.removed ? 1u : 2u) << c.url << " " << c.timeMs;
    EXPECT_EQ(fs::exists(Path("historique.txt")), c.removed);  // written at once, or not at all
  }
}

TEST_F(HistoryStoreTest, RemovalTakesOnlyTheNewerOfTwoMatches) {
  SetHistory({"new", "old"}, {"https://a.example/", "https://a.example/"}, {1700000001, 1700000000});
  Settings::RemoveHistoryEntry("https://a.example/", 1700000000500);
  EXPECT_EQ(Settings::HistTitles, List{"old"});
  EXPECT_EQ(ReadText(Path("historique-dates.txt")), "1700000000\n" + ListMark("old\thttps://a.example/\n"));
}

TEST_F(HistoryStoreTest, RemovalInAWebAppChangesOnlyMemory) {
  WriteText(Path("historique.txt"), "A\thttps://a.example/\n");
  SetHistory({"A"}, {"https://a.example/"}, {1700000000});
  WebApps::testing::SetWebAppProcess(true);
  Settings::RemoveHistoryEntry("https://a.example/", 1700000000000);
  WebApps::testing::SetWebAppProcess(false);
  EXPECT_TRUE(Settings::HistURLs.empty());
  EXPECT_EQ(ReadText(Path("historique.txt")), "A\thttps://a.example/\n");
}

TEST_F(HistoryStoreTest, ClearingForgetsEveryTraceOfVisits) {
  SetHistory({"A"}, {"https://a.example/"}, {1700000000});
  Settings::WwwOnlyAdd("bare.example");
  WriteText(Path("journal-telechargements.txt"), "log\n");
  Settings::ClearHistory();
  EXPECT_TRUE(Settings::HistURLs.empty() && Settings::HistTitles.empty() && Settings::HistTimes.empty());
  EXPECT_EQ(ReadText(Path("historique.txt")), "");
  EXPECT_EQ(ReadText(Path("historique-dates.txt")), ListMark(""));
  EXPECT_TRUE(fs::exists(Path("historique.txt")));
  EXPECT_FALSE(fs::exists(Path("sites-www.txt")));
  EXPECT_FALSE(fs::exists(Path("journal-telechargements.txt")));
  EXPECT_TRUE(Settings::WwwOnlyHosts.empty());
  WriteText(Path("sites-www.txt"), "bare.example\n");
  EXPECT_FALSE(Settings::WwwOnlyHas("bare.example"));  // the list counts as read for this run
}

}  // namespace

#include "tab/habits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_privacy.h"
#include "core/text.h"
#include "favorites/favorites_store.h"
#include "platform/loop.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "support/waits.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;
using List = std::vector<std::string>;

constexpr double kDay = 86400;

class HabitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Habits::testing::Reset();
    Settings::Privacy().KeepHistory = true;
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    testsupport::Favs().Clear();
  }
  void TearDown() override { Habits::testing::Reset(); }

  fs::path File() { return Settings::DataFolder() / "habitudes.txt"; }
  // A store that exists, so that nothing is seeded.
  // An empty file, never overwritten by a save still on its way to the worker.
  void StartEmpty() {
    Settings::testing::WaitForDataFileWrites();
    WriteText(File(), "");
  }
  // What a new run finds in the file.
  void NewRun() {
    Habits::testing::Reset();
    Habits::EnsureLoaded();
  }
  void LearnTimes(const std::string& url, int times, bool typed) {
    for (int i = 0; i < times; ++i) Habits::Learn(url, typed);
  }

  testsupport::TempHome home_;
  testsupport::VirtualClock clock_;
};

TEST_F(HabitsTest, HostKeyKeepsOnlyTheHostOfWebAddresses) {
  const struct {
    const char* url;
    const char* key;
  } cases[] = {
      {"https://www.Example.COM/path?q=1", "example.com"},
      {"HTTPS://WWW.Upper.Example", "upper.example"},
      {"  HTTP://user:secret@Shop.Example.org:8080/cart  ", "shop.example.org"},
      {"https:\\\\docs.example.net\\guide", "docs.example.net"},
      {"https://example.com/a@b.test:9/x#y", "example.com"},
      {"https://example.com?next=@evil.test", "example.com"},
      {"http://localhost:3000/", "localhost"},
      {"http://intranet/", ""},
      {"https://.example.com/", ""},
      {"https://[2001:db8::1]:8080/", ""},
      {"http://[::ffff:192.0.2.1]/", ""},
      {"https://user@[64:ff9b::203.0.113.7]:443/a.b", ""},
      {"https://vovazur.ido/open?x=1", ""},
      {"file:///etc/hosts", ""},
      {"about:blank", ""},
      {"example.com", ""},
      {"https://", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Habits::HostOf(c.url), c.key) << c.url;
  EXPECT_EQ(Habits::HostFor("https://www.example.com/"), "example.com");
}

TEST_F(HabitsTest, TypedVisitsWeighThreeAndScoresFadeWithTheDays) {
  StartEmpty();
  LearnTimes("https://typed.example/", 3, true);      // 9
  LearnTimes("https://loaded.example/a", 10, false);  // 10
  EXPECT_EQ(Habits::TopHosts(5), (List{"loaded.example", "typed.example"}));
  EXPECT_DOUBLE_EQ(Habits::Score(0), 9);

  clock_.SetWall(clock_.Wall() + 45 * kDay);
  EXPECT_DOUBLE_EQ(Habits::Score(0), 4.5);
  clock_.SetWall(clock_.Wall() + 45 * kDay);
  EXPECT_DOUBLE_EQ(Habits::Score(1), 10.0 / 3);

  EXPECT_TRUE(Habits::TopHosts(0).empty());
  EXPECT_TRUE(Habits::TopHosts(-1).empty());
}

TEST_F(HabitsTest, The401stHostPrunesTheLowestScoresDownTo350EarliestFirst) {
  StartEmpty();
  Habits::Learn("https://h0.example/", true);  // scores 3: stays
  for (int i = 1; i <= 400; ++i) Habits::Learn("https://h" + std::to_string(i) + ".example/", false);
  const auto& entries = Habits::Entries();
  ASSERT_EQ(entries.size(), 350u);
  EXPECT_EQ(entries[0].host, "h0.example");
  EXPECT_EQ(entries[1].host, "h52.example");  // h1 to h51 had the equal lowest scores
  EXPECT_EQ(entries.back().host, "h400.example");
}

// Stores far larger than the program writes: a file is read only to its bound
// and kept to the store's size, the best scores first, as is a seeding.
TEST_F(HabitsTest, AFileOrAHistoryOfManyHostsLeavesAtMost350OfTheBest) {
  const double today = Habits::Today();
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "h" + std::to_string(i) + ".example\t" + (i == 7 ? "50" : "1") + "," + Numbers::Str(today) + "\n";
  WriteText(File(), text);
  EXPECT_EQ(Habits::BestHost("h7"), "h7.example");
  EXPECT_EQ(Habits::Entries().size(), 350u);

  fs::remove(File());
  Settings::History().EditURLs().clear();
  for (int i = 0; i < 2000; ++i) Settings::History().EditURLs().push_back("https://s" + std::to_string(i % 600) + ".example/");
  Settings::History().EditURLs().push_back("https://s7.example/");  // the oldest visit: seen four times
  NewRun();
  EXPECT_EQ(Habits::Entries().size(), 350u);
  EXPECT_EQ(Habits::BestHost("s7"), "s7.example");
  EXPECT_EQ(Habits::Entries()[0].host, "s7.example");  // oldest first
}

TEST_F(HabitsTest, FirstUseSeedsOldestHistoryFirstThenFavoritesTwiceAndWritesAtOnce) {
  Settings::History().EditURLs() = {"https://b.example/new", "https://a.example/", "https://b.example/old",
                        "about:blank"};
  testsupport::Favs().SetRows({"A", "Dossier", "C"}, {"https://a.example/fav", "", "https://c.example/"}, {"", "", ""});
  EXPECT_EQ(Habits::BestHost("c"), "c.example");

  const auto& entries = Habits::Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].host, "b.example");
  EXPECT_EQ(entries[0].count, 2);
  EXPECT_EQ(entries[1].host, "a.example");
  EXPECT_EQ(entries[1].count, 3);
  EXPECT_EQ(entries[2].host, "c.example");
  EXPECT_EQ(entries[2].count, 2);
  EXPECT_TRUE(testsupport::Exists(File()));

  // A later run finds the file and seeds nothing, even from a longer history.
  Settings::History().EditURLs().push_back("https://d.example/");
  NewRun();
  EXPECT_EQ(Habits::Entries().size(), 3u);
  EXPECT_EQ(Habits::BestHost("d"), "");
}

// A first run seeds from many favorites by the hosts their store keeps: no
// address of theirs is read again, and each site is judged once.
TEST_F(HabitsTest, FirstUseSeedsFromManyFavoritesWithoutReadingTheirAddressesAgain) {
  List titles, urls, folders;
  for (int d = 0; d < 10; ++d) {
    titles.push_back("Dossier " + std::to_string(d));
    urls.emplace_back();
    folders.emplace_back();
  }
  for (int i = 0; i < 3000; ++i) {
    titles.push_back("Page " + std::to_string(i));
    urls.push_back(std::string(i % 60 < 30 ? "https://" : "HTTP://WWW.") + "Site" + std::to_string(i % 30) +
                   ".example/p/" + std::to_string(i));
    folders.push_back("Dossier " + std::to_string(i % 10));
  }
  urls.push_back("file:///tmp/x.html");
  titles.push_back("File");
  folders.emplace_back();
  testsupport::Favs().SetRows(titles, urls, folders);

  const std::uint64_t before = Text::testing::CaseChanges();
  EXPECT_EQ(Habits::BestHost("site7"), "site7.example");
  EXPECT_LT(Text::testing::CaseChanges() - before, 300u);
  const auto& entries = Habits::Entries();
  ASSERT_EQ(entries.size(), 30u);
  for (const auto& entry : entries) EXPECT_EQ(entry.count, 200) << entry.host;  // 100 favorites, twice each
}

// At start the favorites are read on a worker: a first run seeds from them
// once the worker has handed them over, the loop never waiting for it; with
// the rows in, at once.
TEST_F(HabitsTest, AFirstRunSeedsOnceTheFavoritesAreInAndLearnsAVisitMeanwhileWithoutWaitingForTheirReading) {
  WriteText(Settings::DataFolder() / kFavoritesFile, "A\thttps://a.example/\t\nB\thttps://www.b.example/x\t\n");
  FavoritesStore& favorites = testsupport::Favs();
  favorites.LoadOffLoop();
  Habits::LoadOnceFavoritesAreIn();
  Habits::Learn("https://c.example/", false);  // the first page, loaded meanwhile
  EXPECT_TRUE(favorites.Loading());  // nothing waited for the rows
  EXPECT_TRUE(Habits::Entries().empty());
  const List hosts{"a.example", "b.example"};
  auto seeded = [] {
    List out;
    for (const auto& entry : Habits::Entries()) out.push_back(entry.host);
    return out;
  };
  ASSERT_TRUE(platform::RunLoopUntil([] { return !Habits::Entries().empty(); }, testsupport::kWaitMs));
  EXPECT_EQ(seeded(), (List{"a.example", "b.example", "c.example"}));

  Habits::testing::Reset();
  Settings::testing::WaitForDataFileWrites();
  fs::remove(File());
  Habits::LoadOnceFavoritesAreIn();
  EXPECT_EQ(seeded(), hosts);
}

TEST_F(HabitsTest, FileRoundTripsAndItsDamagedLinesAreSkipped) {
  StartEmpty();
  clock_.SetWall(1700000000);
  Habits::Learn("https://a.example/", true);
  clock_.Advance(1000);
  Habits::Learn("https://b.example/", false);
  clock_.Advance(1999);
  EXPECT_EQ(ReadText(File()), "");  // a burst is written 3,000 ms after its first change
  clock_.Advance(1);
  EXPECT_EQ(ReadText(File()), "a.example\t3," + Numbers::Str(1700000000 / kDay) + "\nb.example\t1," +
                                  Numbers::Str(1700000001 / kDay) + "\n");

  NewRun();
  ASSERT_EQ(Habits::Entries().size(), 2u);
  EXPECT_EQ(Habits::Entries()[0].count, 3);
  EXPECT_EQ(Habits::Entries()[0].last, 1700000000 / kDay);

  WriteText(File(),
            "Kept.Example\t2,abc,ignored\textra\n"
            "no-comma.example\t5\n"
            "\t1,2\n"
            "only-one-field\n"
            "dup.example\t1,19000\n"
            "dup.example\t4,19000\n");
  NewRun();
  const auto& entries = Habits::Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].host, "Kept.Example");  // as the file gives it
  EXPECT_EQ(entries[0].count, 2);
  EXPECT_EQ(entries[0].last, 0);
  Habits::Learn("https://dup.example/", false);  // only the first of duplicates learns
  EXPECT_EQ(entries[1].count, 2);
  EXPECT_EQ(entries[2].count, 4);
}

TEST_F(HabitsTest, ADamagedFileIsSetAsideAndNotSeededOver) {
  const std::string junk("\x01\x02\0\xff binary", 12);
  WriteText(File(), junk);
  Settings::History().EditURLs() = {"https://history.example/"};
  Habits::Learn("https://new.example/", false);
  EXPECT_EQ(Habits::Entries().size(), 1u);
  clock_.Advance(3000);
  EXPECT_EQ(ReadText(fs::path(File()) += ".illisible"), junk);
  EXPECT_EQ(ReadText(File()).substr(0, 12), "new.example\t");
}

TEST_F(HabitsTest, QuitWritesAPendingSaveAndTheTimerThenFindsNothing) {
  StartEmpty();
  Habits::Learn("https://a.example/", false);
  Habits::Flush();
  EXPECT_EQ(ReadText(File()).substr(0, 10), "a.example\t");
  fs::remove(File());
  clock_.Advance(5000);
  EXPECT_FALSE(testsupport::Exists(File()));
}

// The file is written at a first run's seeding and after every burst of visits, while windows
// start and pages load: a disk busy elsewhere holds the worker, the loop goes on, and the old
// file stays whole until the new one replaces it.
TEST_F(HabitsTest, TheSeedingAndEachBurstOfVisitsAreWrittenByTheWorkerTheOldFileWholeUntilReplaced) {
  Settings::History().EditURLs() = {"https://a.example/"};
  testsupport::ExpectWrittenByTheWorker(
      File(),
      {{"first run", nullptr, [] { Habits::EnsureLoaded(); }, "a.example\t", false},
       {"visits", "old.example\t5,19000\n",
        [this] {
          Habits::Learn("https://b.example/", false);
          clock_.Advance(3000);
        },
        "old.example\t5,19000\nb.example\t", false}},
      [] { Habits::testing::Reset(); });
}

TEST_F(HabitsTest, WithHistoryOffNothingIsLearnedButTheStoreStillAnswers) {
  WriteText(File(), "known.example\t5,19000\n");
  Settings::Privacy().KeepHistory = false;
  Habits::Learn("https://other.example/", true);
  clock_.Advance(5000);
  EXPECT_EQ(ReadText(File()), "known.example\t5,19000\n");
  EXPECT_EQ(Habits::Suggest("kn"), "known.example");
  EXPECT_EQ(Habits::Entries().size(), 1u);
}

TEST_F(HabitsTest, ClearWritesAnEmptyFileWithoutReadingTheOldOne) {
  WriteText(File(), "old.example\t5,19000\n");
  Settings::History().EditURLs() = {"https://history.example/"};
  Habits::Clear();
  EXPECT_EQ(ReadText(File()), "");
  EXPECT_EQ(Habits::BestHost("h"), "");  // nothing seeded afterwards
}

TEST_F(HabitsTest, SuggestCompletesTheTypedTextAndBestHostFindsTheHost) {
  StartEmpty();
  LearnTimes("https://example.com/", 2, false);
  LearnTimes("https://exam.org/", 1, false);
  LearnTimes("https://www.wikipedia.org/", 1, false);
  const struct {
    const char* typed;
    const char* suggest;
    const char* best;
  } cases[] = {
      {"ex", "example.com", "example.com"},
      {"Exa", "Example.com", "example.com"},
      {"www.wiki", "www.wikipedia.org", "wikipedia.org"},
      {"exam.org", "", "exam.org"},  // equal to a host: nothing to complete
      {"ex ", "", "example.com"},    // BestHost trims, Suggest does not
      {"ex/", "", ""},
      {"ex:", "", ""},
      {"www.", "", ""},
      {"zz", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Habits::Suggest(c.typed), c.suggest) << c.typed;
    EXPECT_EQ(Habits::BestHost(c.typed), c.best) << c.typed;
  }
}

}  // namespace

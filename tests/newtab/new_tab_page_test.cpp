// The new-tab page's slots, without a display: what each one holds for the
// favorites, the history, the habits and the downloads of the moment.
#include "newtab/new_tab_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/history_store.h"
#include "core/settings.h"
#include "favorites/favorites_store.h"
#include "platform/files.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "tab/habits.h"

namespace {

using testsupport::ReadText;
using testsupport::WriteText;

// A row for the favorites store. An empty url makes the row a folder, which other rows name by its
// title in their folder field.
struct Fav {
  std::string title, url, folder;
};
struct Visit {
  std::string title, url;
};

class NewTabPageTest : public ::testing::Test {
 protected:
  // The order matters: the reset drops habits an earlier test left loaded, and the empty file must
  // be on disk before EnsureLoaded runs. Otherwise hosts seeded from the lists could mix with the
  // top hosts a test sets by hand.
  void SetUp() override {
    Reset();
    WriteText(Settings::DataFolder() / "habitudes.txt", "");  // no seeding from the lists
    Habits::EnsureLoaded();
  }
  void TearDown() override { Reset(); }
  // These stores are reached through static calls and outlive the fixture object, so they are
  // emptied before and after a test, and again between the rows of the tiles table.
  static void Reset() {
    Habits::testing::Reset();
    NewTabPage::testing::Reset();
    testsupport::Favs().Clear();
    // Addresses, titles and times are parallel lists matched by position, so they have to be
    // emptied together.
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
  }
  // Top hosts: the first address scores highest.
  static void Habit(const std::vector<std::string>& urls) {
    // The weight drops by one per address: the first gets 1000, the second 999, and a list of 35
    // ends at 966. The scores stay distinct, so the order of the argument is the order of the top
    // sites.
    double weight = 1000;
    for (const std::string& url : urls) Habits::Add(url, weight--);
  }
  static void Favorites(const std::vector<Fav>& favs) {
    for (const Fav& f : favs) testsupport::Favs().Add(f.title, f.url, f.folder);
  }
  // Newest first, as the history keeps them.
  static void History(const std::vector<Visit>& visits) {
    // Appending makes the first visit passed the newest. A second call adds older visits behind
    // those already there. The times are all 0, so position alone tells which visit is newer.
    for (const Visit& v : visits) {
      Settings::History().EditTitles().push_back(v.title);
      Settings::History().EditURLs().push_back(v.url);
      Settings::History().EditTimes().push_back(0);
    }
  }

  // Members are built before SetUp and destroyed after TearDown, so both resets run while the
  // temporary home still exists.
  testsupport::TempHome home_;
  testsupport::VirtualClock clock_;
};

// Builds the text expected for one tile or visit. It escapes nothing: a caller expecting a quote
// or a backslash must pass it already escaped, as in "It\\'s".
std::string E(const std::string& t, const std::string& u) { return "{t:'" + t + "',u:'" + u + "',ic:''}"; }

TEST_F(NewTabPageTest, TilesAreHttpsTopSitesThenFavoritesOfOtherHostsOnePerHost) {
  // Each row is a full state of the stores and the exact slot text, so order and escaping are
  // checked along with content. In the last row a title of 61 letters comes out as 57 and an
  // ellipsis, a line break becomes a space, "<" becomes \x3c, and an empty title is replaced by
  // the address.
  const struct {
    const char* name;
    std::vector<std::string> top;
    std::vector<Fav> favs;
    std::vector<Visit> history;
    std::string expected;
  } cases[] = {
      {"nothing known", {}, {}, {}, "[]"},
      {"a site known only over http, and localhost, give no top tile",
       {"http://plain.test/", "https://localhost/a"},
       {{"Local", "https://localhost/app", ""}},
       {{"Plain", "http://plain.test/x"}},
       "[" + E("Local", "https://localhost/app") + "]"},
      {"a top site without favorite: bare address, newest visit's title; blank newest title gives the host",
       {"https://www.news.test/a", "https://shop.test/"},
       {},
       {{"  ", "https://shop.test/new"},
        {"Latest news", "https://news.test/b"},
        {"Old news", "https://www.news.test/a"},
        {"Shop", "https://shop.test/old"}},
       "[" + E("Latest news", "https://news.test/") + "," + E("shop.test", "https://shop.test/") + "]"},
      {"a top site takes its first favorite, even in a folder; two favorites on a host give one tile",
       {"https://mail.test/"},
       {{"Work", "", ""},
        {"Inbox", "https://mail.test/inbox", "Work"},
        {"Mail root", "https://mail.test/", ""},
        {"Http only", "http://old.test/", ""},
        {"File", "file:///tmp/x.html", ""}},
       {{"Mail", "https://mail.test/"}},
       "[" + E("Inbox", "https://mail.test/inbox") + "]"},
      {"favorites: top level before those in folders, http ones never",
       {},
       {{"Deep", "https://deep.test/", "Dir"},
        {"Dir", "", ""},
        {"Top", "https://top.test/", ""},
        {"Plain", "http://plain.test/", ""}},
       {},
       "[" + E("Top", "https://top.test/") + "," + E("Deep", "https://deep.test/") + "]"},
      {"texts are safe in their strings; long titles are cut",
       {},
       {{"It's a \\ <b>\nline", "https://q.test/'x", ""},
        {std::string(61, 'a'), "https://long.test/", ""},
        {"", "https://blank.test/p", ""}},
       {},
       "[" + E("It\\'s a \\\\ \\x3cb> line", "https://q.test/\\'x") + "," +
           E(std::string(57, 'a') + "…", "https://long.test/") + "," +
           E("https://blank.test/p", "https://blank.test/p") + "]"},
  };
  for (const auto& c : cases) {
    // Without this, rows would inherit the favorites, visits and habits of the rows before. The
    // reset also unloads the habits, so they are loaded again, from the empty file SetUp wrote,
    // before Habit adds to them.
    Reset();
    Habits::EnsureLoaded();
    Favorites(c.favs);
    History(c.history);
    Habit(c.top);
    EXPECT_EQ(NewTabPage::TilesSlot(testsupport::Favs()), c.expected) << c.name;
  }
}

TEST_F(NewTabPageTest, TopSitesStopAtThirtyTilesAndCanLeaveNoRoomForFavorites) {
  std::vector<std::string> top;
  for (int i = 0; i < 35; ++i) {
    top.push_back("https://site" + std::to_string(i) + ".test/");
    // The visit shows that the host is known over https; a top site known only over http would get
    // no tile. Called once per turn, History appends, so site0 is the newest visit as well as the
    // highest score.
    History({{"", top.back()}});
  }
  // This favorite would earn a tile on a host of its own if the top sites left a place free.
  Favorites({{"Fav", "https://fav.test/", ""}});
  Habit(top);
  const std::string tiles = NewTabPage::TilesSlot(testsupport::Favs());
  std::size_t count = 0;
  // Every tile opens with "{t:", so counting that text counts tiles. Searching on from at + 1
  // steps past the match just found.
  for (std::size_t at = tiles.find("{t:"); at != std::string::npos; at = tiles.find("{t:", at + 1)) ++count;
  EXPECT_EQ(count, 30u);
  // Numbering starts at 0, so site29 is the thirtieth tile and site30 the first one dropped.
  EXPECT_NE(tiles.find("site29.test"), std::string::npos);
  EXPECT_EQ(tiles.find("site30.test"), std::string::npos);
  EXPECT_EQ(tiles.find("fav.test"), std::string::npos);
}

// However many favorites there are, a write of the page reads only the few
// rows that give its tiles; the tiles follow every change.
TEST_F(NewTabPageTest, TheTilesReadOnlyTheFewFavoritesThatGiveThemAndFollowEveryChange) {
  // Row numbers matter further down: rows 0 to 39 are top-level favorites, ten on each of the
  // hosts f0 to f3, rows 40 to 49 are the folders, and the folders' contents follow.
  std::vector<Fav> favs;
  for (int i = 0; i < 40; ++i)
    favs.push_back({"Fav " + std::to_string(i), "https://f" + std::to_string(i % 4) + ".test/", ""});
  // Then ten folders of a thousand favorites each, on the same hosts: no tile of theirs.
  for (int d = 0; d < 10; ++d) favs.push_back({"Dir " + std::to_string(d), "", ""});
  for (int i = 0; i < 10000; ++i)
    favs.push_back({"In " + std::to_string(i), "https://f" + std::to_string(i % 4) + ".test/" + std::to_string(i),
                    "Dir " + std::to_string(i % 10)});
  Favorites(favs);
  // mail.test has no favorite, so its tile must take the title of this visit and the bare address.
  History({{"Mail", "https://mail.test/"}});
  Habit({"https://f2.test/", "https://mail.test/"});
  // Leaves room to read the 40 top-level rows, yet stays far below the 10,050 rows stored, so a
  // walk through the folders would fail.
  constexpr std::uint64_t kFew = 100;
  // The counter keeps running between writes, so the cost of one write is the difference around
  // it. The text written comes back through tiles.
  const auto reads_of = [](const std::function<std::string()>& write, std::string& tiles) {
    const std::uint64_t before = NewTabPage::testing::FavoriteHostReads();
    tiles = write();
    return NewTabPage::testing::FavoriteHostReads() - before;
  };
  const auto tiles_now = [] { return NewTabPage::TilesSlot(testsupport::Favs()); };
  // The top sites come first, f2 with its first favorite. The other favorites follow in row order,
  // and f2 is skipped there because its host already has a tile.
  const std::string expected = "[" + E("Fav 2", "https://f2.test/") + "," + E("Mail", "https://mail.test/") + "," +
                               E("Fav 0", "https://f0.test/") + "," + E("Fav 1", "https://f1.test/") + "," +
                               E("Fav 3", "https://f3.test/") + "]";
  std::string tiles;
  // The repeats check that later writes stay as cheap as the first and give the same tiles.
  for (int round = 0; round < 3; ++round) {
    EXPECT_LT(reads_of(tiles_now, tiles), kFew);
    EXPECT_EQ(tiles, expected);
  }

  // The title is set before the removal because removing row 0 shifts the rows: row 2 is "Fav 2"
  // now and would be "Fav 3" afterwards.
  testsupport::Favs().SetTitle(2, "Two");
  testsupport::Favs().RemoveRow(0);
  testsupport::Favs().Add("New", "https://new.test/", "");
  EXPECT_LT(reads_of(tiles_now, tiles), kFew);
  // With "Fav 0" gone, the first favorite on f0 is "Fav 4", which stands after "Fav 3", so the f0
  // tile moves behind f3. "New" comes last of the top-level rows.
  EXPECT_EQ(tiles, "[" + E("Two", "https://f2.test/") + "," + E("Mail", "https://mail.test/") + "," +
                       E("Fav 1", "https://f1.test/") + "," + E("Fav 3", "https://f3.test/") + "," +
                       E("Fav 4", "https://f0.test/") + "," + E("New", "https://new.test/") + "]");
  // The data handed to a loaded page reads as few.
  EXPECT_LT(reads_of([] { return NewTabPage::DataScript(testsupport::Favs(), {}); }, tiles), kFew);
}

TEST_F(NewTabPageTest, RecentHoldsTheNewestFiveVisitsAsTheyCame) {
  History({{"A", "https://a.test/"},
           {"", "https://b.test/"},
           {"A", "https://a.test/"},
           {"C", "http://c.test/"},
           {"D", "file:///d"},
           {"E", "https://e.test/"},
           {"F", "https://f.test/"}});
  // Unlike the tiles, this list keeps repeated visits and http or file addresses. Seven visits go
  // in, and E and F fall off the end.
  EXPECT_EQ(NewTabPage::RecentSlot(),
            "[" + E("A", "https://a.test/") + "," + E("https://b.test/", "https://b.test/") + "," +
                E("A", "https://a.test/") + "," + E("C", "http://c.test/") + "," + E("D", "file:///d") + "]");
}

TEST_F(NewTabPageTest, DownloadsAreTheLastThreeStartedNewestFirst) {
  // The list is in starting order, newest last. The second field is the name used when the first
  // is empty, as for the fourth entry; the fifth shows the first field winning when both are set.
  const std::vector<NewTabPage::Download> downloads = {{"one.zip", "", "1"},
                                                       {"two.zip", "", "2"},
                                                       {"three.zip", "", "3"},
                                                       {"", "final'4.pdf", "4 Mo</b>"},
                                                       {"five.zip", "other.zip", "Terminé"}};
  EXPECT_EQ(NewTabPage::DownloadsSlot(downloads),
            "[{n:'five.zip',d:'Terminé'},{n:'final\\'4.pdf',d:'4 Mo\\x3c/b>'},{n:'three.zip',d:'3'}]");
  EXPECT_EQ(NewTabPage::DownloadsSlot({}), "[]");
}

TEST_F(NewTabPageTest, EverySlotIsFilledOnceAndValuesAreNeverSearchedForSlots) {
  // The title is itself made of two slot markers. It must come out as plain text, which fails if
  // filled values are scanned again.
  Favorites({{"/*CFG*/ /*FAVS*/", "https://x.test/", ""}});
  // The page ends with an ordinary comment and a marker that is never closed; both must pass
  // through untouched.
  const std::string page =
      "V=/*VERSION*/;W=/*WEATHER*/;N=/*ENGINEN*/;U=/*ENGINEU*/;C=/*CFG*/;B=/*BGIMG*/;D=/*DLS*/;R=/*RECENT*/;"
      "F=/*FAVS*/;/* a comment */ /*FAVS";
  NewTabPage::Inputs inputs{.weather = true,
                            .engine_name = "Moteur",
                            .engine_url = "https://m.test/s",
                            .config = "",
                            .background = "",
                            .downloads = {}};
  // Text slots bring their own quotes, the weather slot is a bare boolean and the lists are array
  // literals, so empty inputs still leave valid script. The version is compared as a literal and
  // has to change along with the one the page prints.
  EXPECT_EQ(NewTabPage::Fill(page, testsupport::Favs(), inputs),
            "V='1.0.6';W=true;N='Moteur';U='https://m.test/s';C='';B='';D=[];R=[];"
            "F=[" +
                E("/*CFG*/ /*FAVS*/", "https://x.test/") + "];/* a comment */ /*FAVS");
  inputs.weather = false;
  inputs.config = "bg=dawn";
  EXPECT_EQ(NewTabPage::Fill("/*WEATHER*/ /*CFG*/ /*BGIMG*/", testsupport::Favs(), inputs), "false 'bg=dawn' ''");
}

TEST_F(NewTabPageTest, TheWrittenPageIsRewrittenWhenItChangesOrWentMissing) {
  const auto file = platform::files::TempFolder() / NewTabPage::kFileName;
  NewTabPage::Inputs inputs;
  inputs.config = "bg=calm";
  // An empty address would make the comparison after the second write meaningless, so the test
  // stops here in that case.
  const std::string url = NewTabPage::Write(testsupport::Favs(), inputs);
  ASSERT_FALSE(url.empty());
  EXPECT_NE(ReadText(file).find("RAWCFG='bg=calm'"), std::string::npos);
  EXPECT_EQ(ReadText(file).find("/*FAVS*/"), std::string::npos);
  // The inputs stay the same, so remembering the last text written is not enough: Write must
  // notice that the file is gone, put it back and return the same address.
  platform::files::Delete(file);
  EXPECT_EQ(NewTabPage::Write(testsupport::Favs(), inputs), url);
  EXPECT_NE(ReadText(file).find("RAWCFG='bg=calm'"), std::string::npos);
  inputs.config = "bg=plain";
  NewTabPage::Write(testsupport::Favs(), inputs);
  EXPECT_NE(ReadText(file).find("RAWCFG='bg=plain'"), std::string::npos);
}

}  // namespace

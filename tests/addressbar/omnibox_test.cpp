#include "addressbar/omnibox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "addressbar/card_rows.h"
#include "addressbar/omnibox_fixture.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/text.h"

namespace {

using testsupport::OmniboxTest;
using List = std::vector<std::string>;

std::string Bing(const std::string& q) { return "https://www.bing.com/search?q=" + q + "&form=QBLH"; }

TEST_F(OmniboxTest, TheSearchesHeaderNamesTheEngineWhereTheLanguagePutsIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr", "Suggestions Bing"}, {"en", "Bing suggestions"}, {"de", "Vorschläge von Bing"}};
  for (const auto& [lang, header] : cases) {
    Settings::Language().AppLanguage = lang;
    Loc::testing::Reset();
    model_.Close();
    model_.Remote = {"weather now"};
    model_.Update(&owner_, "wea", false);
    ASSERT_GE(model_.RowCount(), 2) << lang;
    EXPECT_EQ(model_.Rows[0].kind, Omnibox::kHeader) << lang;
    EXPECT_EQ(model_.Rows[0].title, header);
  }
}

TEST_F(OmniboxTest, AKnownHostGivesOneTopSiteRowNamedByItsShortestTitledPage) {
  WriteHabits({{"example.com", 5}, {"example.org", 9}, {"exact.net", 1}});
  WritePages({{"https://example.org/a/long/page", "Long page", kNow},
              {"https://example.org/", "Example Org", kNow}});
  model_.Update(&owner_, " exa ", false);
  ASSERT_GE(model_.RowCount(), 1);
  const Omnibox::Row& top = model_.Rows[0];
  EXPECT_EQ(top.kind, Omnibox::kTopSite);
  EXPECT_EQ(top.title, "Example Org");
  EXPECT_EQ(top.sub, "example.org");
  EXPECT_EQ(top.fill, "example.org");
  EXPECT_EQ(top.url, "https://example.org/");
  EXPECT_EQ(icons_.front(), "https://example.org/");
  EXPECT_EQ(model_.Typed, "exa");
  EXPECT_EQ(model_.TypedRaw, " exa ");
  EXPECT_EQ(owner_.Changed, 1);

  model_.Update(&owner_, "example.com", false);
  EXPECT_EQ(model_.Rows[0].title, "example.com");  // no titled page: the host
  for (const char* text : {"exa mple", "example.org/a"}) {
    model_.Update(&owner_, text, false);
    for (const auto& row : model_.Rows) EXPECT_NE(row.kind, Omnibox::kTopSite) << text;
  }
}

TEST_F(OmniboxTest, SearchRowsAreTheNewestPastSearchesThenRemoteUpToTheCardsShare) {
  std::vector<Page> pages({
      {Bing("weather+paris"), "", kNow - 300},
      {Bing("weather+lyon"), "", kNow - 7200},
      {Bing("Weather+nice"), "", kNow - 100},
      {Bing("wea"), "", kNow},                  // equal to the typed text
      {Bing("the+weather"), "", kNow},          // does not begin with it
      {Bing("weather+paris"), "", kNow - 200},  // the same query again
      {"https://duckduckgo.com/?q=weather+caf%C3%A9&ia=web", "", kNow - 5000},
  });
  model_.Remote = {"weather nice", "Weather now", "x weather"};
  // Newest first, each once; the remote ones that begin with the text and are not past searches.
  List past = {"Weather nice", "weather paris", "weather café", "weather lyon"};
  List remote = {"Weather now"};
  // More of each than the card takes, whatever its limit.
  for (std::size_t n = past.size(); n <= Omnibox::kPastSearches; ++n) {
    past.push_back("weather old " + std::to_string(n));
    pages.push_back({Bing("weather+old+" + std::to_string(n)), "", kNow - 9000 - static_cast<double>(n)});
  }
  WritePages(pages);
  for (std::size_t n = 1; remote.size() <= Omnibox::kSearchRows; ++n) {
    remote.push_back("weather " + std::to_string(n));
    model_.Remote.push_back(remote.back());
  }
  model_.Update(&owner_, "Wea", false);
  ASSERT_LT(Omnibox::kPastSearches, past.size());  // more of each than the card takes
  ASSERT_LT(Omnibox::kSearchRows - Omnibox::kPastSearches, remote.size());
  List want = {"#Suggestions Bing"};
  want.insert(want.end(), past.begin(), past.begin() + Omnibox::kPastSearches);
  want.insert(want.end(), remote.begin(), remote.begin() + (Omnibox::kSearchRows - Omnibox::kPastSearches));
  EXPECT_EQ(Titles(), want);
  EXPECT_EQ(model_.Rows[1].kind, Omnibox::kPastSearch);
  EXPECT_EQ(model_.Rows[1].sub, "il y a 1 minute");
  if (Omnibox::kPastSearches >= 2) {
    EXPECT_EQ(model_.Rows[2].sub, "il y a 3 minutes");  // the newer of its two pages
  }
  const Omnibox::Row& first_remote = model_.Rows[1 + Omnibox::kPastSearches];
  EXPECT_EQ(first_remote.kind, Omnibox::kRemote);
  EXPECT_EQ(first_remote.fill, "Weather now");
  EXPECT_EQ(first_remote.sub, "");

  model_.Remote.clear();
  model_.Update(&owner_, "weather c", false);
  EXPECT_EQ(Titles(), (List{"#Suggestions Bing", "weather café"}));
  model_.Update(&owner_, "zzz", false);  // nothing at all: the card hides and the model closes
  EXPECT_EQ(model_.RowCount(), 0);
  EXPECT_EQ(model_.Owner, nullptr);
  EXPECT_EQ(owner_.Hidden, 1);
}

TEST_F(OmniboxTest, LocalRowsRankByTheirScore) {
  AddFavorite("Le news", "https://f.test/x");  // 3 + favorite 4 + ln 2
  AddFavorite("Dossier", "");                  // a folder row
  AddFavorite("Fichier news", "file:///tmp/news.html");
  WritePages({
      {"https://m.test/news/x", "", 0},                    // 1 + ln 2
      {"https://m.test/news/", "", 0},                     // and the root point
      {"https://k.test/news", "", kNow - 28 * kDay, 100},  // 1 + ln 101 + 2/3
      {"https://j.test/news", "", kNow - 14 * kDay, 100},  // 1 + ln 101 + 1
      {"https://i.test/news", "", kNow, 100},              // 1 + ln 101 + 2
      {"https://z.test/", "Unrelated", kNow},
      {Bing("news"), "news - Bing", kNow},
  });
  model_.Update(&owner_, "news", false);
  List ranked = {"#Favoris et historique", "Le news", "https://i.test/news", "https://j.test/news",
                 "https://k.test/news", "https://m.test/news/", "https://m.test/news/x"};
  static_assert(Omnibox::kLocalRows >= 3);  // the rows checked one by one below
  if (ranked.size() > 1 + Omnibox::kLocalRows) ranked.resize(1 + Omnibox::kLocalRows);  // the card's share
  EXPECT_EQ(Titles(), ranked);
  const auto& rows = model_.Rows;
  EXPECT_EQ(rows[1].kind, Omnibox::kFavorite);
  EXPECT_EQ(rows[1].sub, "f.test  •  Favori");
  EXPECT_EQ(rows[1].fill, "https://f.test/x");
  EXPECT_EQ(rows[1].url, "https://f.test/x");
  EXPECT_EQ(rows[2].kind, Omnibox::kVisited);
  EXPECT_EQ(rows[2].sub, "i.test  •  Consultation : à l'instant");
  EXPECT_EQ(rows[3].sub, "j.test  •  Consultation : il y a 2 semaines");
  if (ranked.size() > 6) {
    EXPECT_EQ(rows[6].sub, "m.test");
  }
  EXPECT_EQ(icons_.size(), ranked.size() - 1);

  owner_.Private = true;
  icons_.clear();
  const List before = Titles();
  model_.Update(&owner_, "news", false);
  EXPECT_EQ(Titles(), before);
  EXPECT_TRUE(icons_.empty());
}

// Each term of the score, pinned by two pages: A has the term and one visit,
// B lacks it and makes up for it with visits, ln(v + 1) - ln 2 falling just
// short of the weight with `short_of` visits and just past it with one more.
TEST_F(OmniboxTest, EachScoreTermWeighsExactlyItsWeight) {
  struct Case {
    const char* term;
    Page a;
    bool a_favorite;
    Page b;
    int short_of;  // B's visits that leave it below A; one more puts it above
  };
  const Case cases[] = {
      {"address begins, 6", {"https://zeta.test/p", "Other", 0}, false, {"https://my-zeta.test/p", "Other", 0}, 805},
      {"title begins, 5", {"https://a.test/zeta", "Zeta page", 0}, false, {"https://b.test/zeta", "Page", 0}, 295},
      {"a title word begins, 3",
       {"https://a.test/zeta", "My zeta", 0}, false, {"https://b.test/zeta", "Myzeta", 0}, 39},
      {"address holds it, 1", {"https://a.test/zeta", "Xzeta", 0}, false, {"https://b.test/x", "Xzeta", 0}, 4},
      {"favorite, 4", {"https://a.test/zeta", "X", 0}, true, {"https://b.test/zeta", "X", 0}, 108},
      {"root or final slash, 1", {"https://a.test/zeta/", "X", 0}, false, {"https://b.test/zeta", "X", 0}, 4},
      {"visited now, 2", {"https://a.test/zeta", "X", kNow}, false, {"https://b.test/zeta", "X", 0}, 13},
      {"visited 14 days ago, 1",
       {"https://a.test/zeta", "X", kNow - 14 * kDay}, false, {"https://b.test/zeta", "X", 0}, 4},
  };
  for (const Case& c : cases) {
    for (const int visits : {c.short_of, c.short_of + 1}) {
      ResetAll();
      Page b = c.b;
      b.visits = visits;
      if (c.a_favorite) {
        AddFavorite(c.a.title, c.a.url);
        WritePages({b});
      } else {
        WritePages({c.a, b});
      }
      model_.Update(&owner_, "zeta", false);
      ASSERT_EQ(model_.RowCount(), 3) << c.term;
      const List order = {model_.Rows[1].fill, model_.Rows[2].fill};
      EXPECT_EQ(order, visits == c.short_of ? (List{c.a.url, b.url}) : (List{b.url, c.a.url}))
          << c.term << ", B with " << visits << " visits";
    }
  }
}

TEST_F(OmniboxTest, AtMostTheCardsLocalRowsAndAFavoriteThatIsIndexedIsOneFavoriteRow) {
  const std::size_t count = Omnibox::kLocalRows + 3;  // more pages than rows
  const std::string last = std::to_string(count - 1);
  std::vector<Page> pages;
  for (std::size_t i = 0; i < count; ++i)
    pages.push_back({"https://doc.test/" + std::to_string(i), "Doc " + std::to_string(i)});
  pages.push_back({"https://doc.test/" + last, "Doc " + last + " again", 0});  // seeded twice: one candidate
  pages[count - 1].visits = 1;
  pages[count - 1].time = kNow;
  WritePages(pages);
  AddFavorite("Last", "HTTPS://DOC.TEST/" + last);
  model_.Update(&owner_, "test doc", false);  // both words, in any order
  ASSERT_EQ(static_cast<std::size_t>(model_.RowCount()), 1 + Omnibox::kLocalRows);  // the header, then the rows
  EXPECT_EQ(model_.Rows[1].title, "Last");
  EXPECT_EQ(model_.Rows[1].kind, Omnibox::kFavorite);
  EXPECT_EQ(model_.Rows[2].title, "Doc 0");  // equal scores keep index order
  EXPECT_EQ(model_.Rows[Omnibox::kLocalRows].title, "Doc " + std::to_string(Omnibox::kLocalRows - 2));
}

// An address is one row however many favorites and index rows have it (letter case ignored); each
// other favorite of it that matches adds the favorite's weight once more.
TEST_F(OmniboxTest, AnAddressOfSeveralFavoritesAndIndexRowsIsOneRow) {
  AddFavorite("Zeta A", "https://a.test/");
  AddFavorite("Zeta B", "https://b.test/");
  AddFavorite("Zeta again", "HTTPS://B.TEST/");  // matches too: B weighs 4 more
  AddFavorite("Nope", "https://c.test/");         // does not match: its index row stands alone
  AddFavorite("Zeta E", "https://e.test/");
  AddFavorite("Nope", "https://E.test/");
  WritePages({{"https://A.test/", "Zeta a page"},
              {"https://b.test/", "Zeta b page"},
              {"https://c.test/", "Zeta c page"},
              {"https://d.test/", "Zeta d"},
              {"https://e.test/", "Zeta e page"}});
  model_.Update(&owner_, "zeta", false);
  EXPECT_EQ(Titles(), (List{"#Favoris et historique", "Zeta B", "Zeta A", "Zeta E", "Zeta c page", "Zeta d"}));
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(model_.Rows[static_cast<std::size_t>(row)].kind, Omnibox::kFavorite);
  EXPECT_EQ(model_.Rows[4].kind, Omnibox::kVisited);
}

// The favorites are read once for all keys: each key after a change finds them as they are now.
TEST_F(OmniboxTest, EachKeyFindsTheFavoritesAsTheyAreAfterTheirChanges) {
  AddFavorite("Alpha", "https://alpha.test/");
  AddFavorite("Beta", "https://beta.test/");
  model_.Update(&owner_, "alpha", false);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"#Favoris et historique", "Alpha"}));
  testsupport::Favs().SetTitle(0, "Gamma");  // renamed
  model_.Update(&owner_, "gamma", false);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"#Favoris et historique", "Gamma"}));
  model_.Update(&owner_, "alpha", false);  // the address still names it
  EXPECT_EQ(Titles(), (std::vector<std::string>{"#Favoris et historique", "Gamma"}));
  testsupport::Favs().RemoveRow(0);
  AddFavorite("Delta", "https://delta.test/");
  model_.Update(&owner_, "alpha", false);
  EXPECT_TRUE(Titles().empty());
  model_.Update(&owner_, "delta", false);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"#Favoris et historique", "Delta"}));
}

// The store lowers and folds a favorite as it comes or changes: no key does it
// again for every favorite, be it the first key or the first after a change.
TEST_F(OmniboxTest, AKeyLowersNoFavoriteEvenTheFirstAfterAChange) {
  for (int i = 0; i < 200; ++i) AddFavorite("Page " + std::to_string(i), "https://site" + std::to_string(i) + ".test/");
  const auto lowered_by_key = [&](const std::string& text) {
    const std::uint64_t before = Text::testing::CaseChanges();
    model_.Update(&owner_, text, false);
    return Text::testing::CaseChanges() - before;
  };
  EXPECT_LT(lowered_by_key("page"), 20u);
  EXPECT_EQ(Titles().size(), 1 + Omnibox::kLocalRows);
  EXPECT_LT(lowered_by_key("page 1"), 20u);

  const std::uint64_t before = Text::testing::CaseChanges();
  testsupport::Favs().SetTitle(150, "Renamed");
  EXPECT_LT(Text::testing::CaseChanges() - before, 5u);  // that row only
  EXPECT_LT(lowered_by_key("renamed"), 20u);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"#Favoris et historique", "Renamed"}));
}

// Every row of a model as one line: kind, title, second line and address.
List Shown(const Omnibox::Model& model) {
  List shown;
  for (const auto& row : model.Rows)
    shown.push_back(std::to_string(row.kind) + "|" + row.title + "|" + row.sub + "|" + row.url);
  return shown;
}

// Expects the text to show what a search reading every favorite shows; how many favorites it read.
std::size_t ShowsWhatReadingThemAllShows(Omnibox::Model& model, OmniboxOwner& owner, const std::string& text) {
  Omnibox::testing::SetPlainScan(true);
  model.Update(&owner, text, false);
  const List every = Shown(model);
  Omnibox::testing::SetPlainScan(false);
  const std::size_t before = Omnibox::testing::FavoritesRead();
  model.Update(&owner, text, false);
  EXPECT_EQ(Shown(model), every) << text;
  return Omnibox::testing::FavoritesRead() - before;
}

// A text many favorites match stops reading them once its rows can be beaten by none, and
// shows the same rows as a search reading every favorite: accents and letter case, addresses
// of several favorites, indexed favorites with their visits, addresses with no path.
TEST_F(OmniboxTest, AKeyReadsOnlyTheFavoritesItCanShowAndShowsWhatReadingThemAllShows) {
  for (int n = 0; n < 3000; ++n)
    AddFavorite("Page " + std::to_string(n) + " du dossier — Café",
                "https://site" + std::to_string(n % 700) + ".example/été/" + std::to_string(n));
  AddFavorite("Page d'accueil", "https://page.example/accueil");  // after the others, above them for "page"
  AddFavorite("ÉTÉ à la plage", "https://Plage.example/");
  AddFavorite("Été encore", "HTTPS://plage.EXAMPLE/");
  AddFavorite("Sites d'été", "https://www.sites.example/");
  AddFavorite("Recherche", "https://www.bing.com/search?q=site");
  AddFavorite("Fichier", "file:///home/site");
  WritePages({{"https://site5.example/été/5", "Site cinq", kNow - kDay, 9},
              {"https://sites.example/", "Les sites", kNow, 3},
              {"https://site-seul.example/", "Seul", kNow - 30 * kDay, 2},
              {"https://ecole.example/été", "École d'été", kNow - 2 * kDay, 5}});
  model_.Update(&owner_, "s", false);  // no bounds yet: every favorite is read, as before
  model_.Prepare();
  Omnibox::testing::WaitForBounds();

  for (const std::string text : {"s", "si", "site", "sites", "site5", "SITE1", "é", "É", "été", "ÉTÉ", "ete",
                                 "café", "page", "page 1", "Page 29", "du", "dossier café", "plage", "example",
                                 "https", "www", "école", "seul", "q=site", "/été/", "zz"}) {
    const std::size_t read = ShowsWhatReadingThemAllShows(model_, owner_, text);
    if (text == "s" || text == "site" || text == "é") {
      EXPECT_LT(read, 100u) << text;
    }
  }

  // After a change the next key reads them all again until the bounds of the new rows are in.
  AddFavorite("Site neuf", "https://site-neuf.example/");
  const auto shows_it = [&] {
    const List titles = Titles();
    return std::find(titles.begin(), titles.end(), "Site neuf") != titles.end();
  };
  model_.Update(&owner_, "site", false);
  EXPECT_TRUE(shows_it());
  Omnibox::testing::WaitForBounds();
  const std::size_t before = Omnibox::testing::FavoritesRead();
  model_.Update(&owner_, "site", false);
  EXPECT_TRUE(shows_it());
  EXPECT_LT(Omnibox::testing::FavoritesRead() - before, 100u);
}

// Favorites read on a worker at the start come with what lets a key read only some of
// them, made from that worker's own rows: the loop copies none of their texts. Rows
// changed as soon as they are taken are searched as they are, never by the bounds of
// the rows read.
TEST_F(OmniboxTest, FavoritesReadOnAWorkerComeWithTheirBoundsAndTheLoopCopiesNone) {
  FavoritesStore& favorites = testsupport::Favs();
  for (int n = 0; n < 3000; ++n)
    AddFavorite("Page " + std::to_string(n) + " du dossier — Café",
                "https://site" + std::to_string(n % 700) + ".example/été/" + std::to_string(n));
  AddFavorite("Sites d'été", "https://www.sites.example/");
  ASSERT_TRUE(favorites.Save());
  Settings::FlushDataFileWrites();
  const auto shows = [&](const std::string& title) {
    const List titles = Titles();
    return std::find(titles.begin(), titles.end(), title) != titles.end();
  };

  for (const bool changed_at_once : {false, true}) {
    SCOPED_TRACE(changed_at_once);
    favorites.LoadOffLoop(Omnibox::BoundsOfRead);
    const std::size_t copied = Omnibox::testing::FavoritesCopiedOnLoop();
    if (changed_at_once) AddFavorite("Site neuf", "https://site-neuf.example/");
    ASSERT_EQ(favorites.Count(), 3001u + changed_at_once);
    if (!changed_at_once) {
      model_.Prepare();  // the field takes the focus
      Omnibox::testing::WaitForBounds();
      EXPECT_EQ(Omnibox::testing::FavoritesCopiedOnLoop(), copied);
    }
    for (const std::string text : {"s", "site", "été", "café", "page 29", "sites", "site-neuf"}) {
      const std::size_t read = ShowsWhatReadingThemAllShows(model_, owner_, text);
      if (!changed_at_once && text == "s") EXPECT_LT(read, 100u);
    }
    model_.Update(&owner_, "site", false);
    EXPECT_EQ(shows("Site neuf"), changed_at_once);
  }
}

TEST_F(OmniboxTest, TheTopSiteIsPreselectedOnlyWithAHostCompletion) {
  WriteHabits({{"example.com", 5}});
  WritePages({{"https://example.com/page", "Example page", kNow}});
  const struct {
    const char* text;
    bool completed;
    int sel;
  } cases[] = {{"exa", true, 0}, {"exa", false, -1}, {"page", true, -1}};
  for (const auto& c : cases) {
    model_.Update(&owner_, c.text, c.completed);
    EXPECT_EQ(model_.Sel, c.sel) << c.text << " " << c.completed;
  }
  model_.Update(&owner_, "exa", false);
  EXPECT_EQ(model_.FillAt(0), "example.com");
  EXPECT_EQ(model_.FillAt(1), "");  // the header
  EXPECT_EQ(model_.FillAt(2), "https://example.com/page");
  EXPECT_EQ(model_.FillAt(-1), "");
  EXPECT_EQ(model_.FillAt(3), "");

  model_.Update(&owner_, "   ", false);
  EXPECT_EQ(owner_.Hidden, 1);
  EXPECT_EQ(model_.RowCount(), 0);
}

TEST_F(OmniboxTest, TwoWindowsTypingAtOnceEachKeepTheirOwnRowsAndSelection) {
  AddFavorite("Weather", "https://weather.test/");
  AddFavorite("News", "https://news.test/");
  testsupport::StandInOwner other;
  model_.Update(&owner_, "wea", false);
  other.model.Update(&other, "new", false);
  EXPECT_EQ(Titles(), (List{"#Favoris et historique", "Weather"}));
  EXPECT_EQ(Titles(other.model), (List{"#Favoris et historique", "News"}));
  EXPECT_EQ(model_.Owner, &owner_);
  EXPECT_EQ(model_.Typed, "wea");

  // The arrows of one window walk its own card and write only into its own field.
  other.model.Move(1);
  EXPECT_EQ(other.Selections, List{"https://news.test/"});
  EXPECT_TRUE(owner_.Selections.empty());
  EXPECT_EQ(model_.Sel, -1);
  model_.Move(1);
  EXPECT_EQ(owner_.Selections, List{"https://weather.test/"});

  // One window's card closing leaves the other's as it was.
  other.HideSuggest();
  EXPECT_EQ(other.model.RowCount(), 0);
  EXPECT_EQ(Titles(), (List{"#Favoris et historique", "Weather"}));
  EXPECT_EQ(model_.FillAt(model_.Sel), "https://weather.test/");
}

TEST_F(OmniboxTest, SearchQueryOfReadsTheFourEnginesResultPages) {
  const struct {
    const char* url;
    const char* query;
  } cases[] = {
      {"https://www.google.fr/search?client=x&q=caf%C3%A9+cr%C3%A8me&oq=x", "café crème"},
      {"HTTPS://WWW.GOOGLE.COM/SEARCH?Q=Upper+Case#top", "Upper Case"},
      {"https://www.bing.com/search?q=a%2Bb+c&form=QBLH", "a+b c"},
      {"https://duckduckgo.com/?q=+duck+&ia=web", "duck"},
      {"https://www.ecosia.org/search?method=index&q=tree#x", "tree"},
      {"https://www.google.com/maps?q=paris", ""},  // not a result path
      {"https://google/search?q=x", ""},            // no dot after the domain name
      {"https://notgoogle.com/search?q=x", ""},
      {"https://www.bing.com/search?query=x", ""},  // neither ?q= nor &q=
      {"https://www.bing.com.evil.test/search?q=x", ""},
      {"ftp://www.bing.com/search?q=x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Omnibox::SearchQueryOf(c.url), c.query) << c.url;
}

TEST_F(OmniboxTest, AgoSaysHowLongAgoInWholeUnits) {
  const double minute = 60, hour = 3600;
  const struct {
    double ago;
    const char* text;
  } cases[] = {
      {-500, "à l'instant"},
      {59, "à l'instant"},
      {60, "il y a 1 minute"},
      {119 * minute, "il y a 1 heure"},
      {2 * hour, "il y a 2 heures"},
      {kDay, "il y a 1 jour"},
      {13 * kDay, "il y a 13 jours"},
      {14 * kDay, "il y a 2 semaines"},
      {59 * kDay, "il y a 8 semaines"},
      {60 * kDay, "il y a 2 mois"},
      {364 * kDay, "il y a 12 mois"},
      {365 * kDay, "il y a 1 an"},
      {730 * kDay, "il y a 2 ans"},
  };
  for (const auto& c : cases) EXPECT_EQ(Omnibox::Ago(kNow - c.ago), c.text) << c.ago;
  EXPECT_EQ(Omnibox::Ago(-1e300), "il y a 31709791 ans");
}

}  // namespace

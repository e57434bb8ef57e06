#include "favorites/favorites_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/list_files.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/text.h"
#include "core/web_address.h"
#include "support/profile_stores.h"
#include "support/stand_in_window.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;
using List = std::vector<std::string>;

class FavoritesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loc::testing::Reset();
    Settings::Language().AppLanguage = "fr";
    Set({}, {}, {});
  }
  void TearDown() override { Loc::testing::Reset(); }

  static void Set(List titles, List urls, List folders) {
    testsupport::Favs().SetRows(std::move(titles), std::move(urls), std::move(folders));
  }
  static fs::path File() { return Settings::DataFolder() / "favoris.txt"; }
  static void Load(const std::string& text) {
    WriteText(File(), text);
    testsupport::Favs().Load();
  }

  // Each https favorite's host as the store keeps it, with the count it keeps of each.
  static std::map<std::string, std::size_t> HostCounts() {
    const FavoritesStore& f = testsupport::Favs();
    std::map<std::string, std::size_t> counts;
    for (int row = 0; f.IsRow(row); ++row)
      if (const auto host = f.HttpsHost(row)) counts[std::string(*host)] = f.HttpsHostCount(*host);
    EXPECT_EQ(counts.size(), f.HttpsHostKinds());
    return counts;
  }
  // The same counted again from the addresses.
  static std::map<std::string, std::size_t> CountedAgain() {
    std::map<std::string, std::size_t> counts;
    for (const std::string& url : testsupport::Favs().URLs())
      if (Text::StartsWithNoCase(url, "https://")) ++counts[std::string(WebAddress::SiteHostIn(Text::Lower(url)))];
    return counts;
  }

  testsupport::TempHome home_;
};

TEST_F(FavoritesStoreTest, LoadingTakesTwoOrMoreFieldsAndSavingWritesBackEveryFieldItRead) {
  Load(
      "Work\t\t\n"
      "Docs\thttps://docs.test/\twork\r\n"
      "no tab at all\n"
      "\n"
      "Two\thttps://two.test/\n"
      "Four\thttps://four.test/\t\textra\tand more\n"
      "Lost\thttps://lost.test/\tGone\n"
      "Bare\t\n");
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "Docs", "Two", "Four", "Gone", "Lost", "Bare"}));
  EXPECT_EQ(testsupport::Favs().URLs(), (List{"", "https://docs.test/", "https://two.test/", "https://four.test/", "",
                                     "https://lost.test/", ""}));
  // "work" names the folder Work; "Gone" names none: its row is made, just before its favorite.
  EXPECT_EQ(testsupport::Favs().Folders(), (List{"", "work", "", "", "", "Gone", ""}));
  EXPECT_EQ(testsupport::Favs().RootEntries(), (std::vector<int>{0, 2, 3, 4, 6}));
  EXPECT_EQ(testsupport::Favs().FolderChildren("WORK"), (std::vector<int>{1}));
  EXPECT_EQ(testsupport::Favs().FolderChildren("gone"), (std::vector<int>{5}));
  EXPECT_TRUE(testsupport::Favs().FolderChildren("").empty());
  EXPECT_EQ(testsupport::Favs().FolderNames(), (List{"Work", "Gone", "Bare"}));

  // Memory keeps what it holds; the file gets it cleaned, with when the row
  // changed, and the fields it does not know (a newer version's) as they came,
  // also through a move.
  testsupport::VirtualClock clock(1700000000.5);
  testsupport::Favs().SetTitle(2, "  Two\tlines\nhere ");
  testsupport::Favs().Move(3, 0, "before");
  testsupport::Favs().Save();
  ASSERT_TRUE(Settings::FlushDataFileWrites());
  EXPECT_EQ(ReadText(File()),
            "Four\thttps://four.test/\t\t1700000000\textra\tand more\n"
            "Work\t\t\n"
            "Docs\thttps://docs.test/\twork\n"
            "Two lines here\thttps://two.test/\t\t1700000000\n"
            "Gone\t\t\n"
            "Lost\thttps://lost.test/\tGone\n"
            "Bare\t\t\n");
  EXPECT_EQ(testsupport::Favs().Titles()[3], "  Two\tlines\nhere ");
}

// Each row keeps when it last changed, in the file's fourth field, which a
// reader of three fields passes over: every change stamps the rows it
// changes with the time then, and the other rows keep theirs.
TEST_F(FavoritesStoreTest, EachRowKeepsWhenItLastChanged) {
  testsupport::VirtualClock clock(1700000000);
  Load(
      "Work\t\t\t100\n"
      "Docs\thttps://docs.test/\tWork\t200\n"
      "Top\thttps://top.test/\t\tnot a time\n"
      "Old\thttps://old.test/\n");
  EXPECT_EQ(testsupport::Favs().Stamps(), (std::vector<std::int64_t>{100, 200, 0, 0}));
  const std::int64_t t = 1700000000;
  const struct {
    const char* change;
    std::function<void(FavoritesStore&)> make;
    std::vector<std::int64_t> stamps;
  } cases[] = {
      {"a title", [](FavoritesStore& f) { f.SetTitle(2, "Top 2"); }, {100, 200, t, 0}},
      {"an address", [](FavoritesStore& f) { f.SetURL(3, "https://new.test/"); }, {100, 200, 0, t}},
      {"a folder", [](FavoritesStore& f) { f.SetFolder(3, "Work"); }, {100, 200, 0, t}},
      {"a folder renamed, with its favorite", [](FavoritesStore& f) { f.RenameFolder(0, "Job"); }, {t, t, 0, 0}},
      {"a move", [](FavoritesStore& f) { f.Move(2, 0, "into"); }, {100, 200, 0, t}},
      {"an addition", [](FavoritesStore& f) { f.AddFolder("More"); }, {100, 200, 0, 0, t}},
      {"a removal", [](FavoritesStore& f) { f.RemoveEntry(1); }, {100, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Load(
        "Work\t\t\t100\n"
        "Docs\thttps://docs.test/\tWork\t200\n"
        "Top\thttps://top.test/\t\n"
        "Old\thttps://old.test/\n");
    c.make(testsupport::Favs());
    EXPECT_EQ(testsupport::Favs().Stamps(), c.stamps);
    testsupport::Favs().Save();
    ASSERT_TRUE(Settings::FlushDataFileWrites());
    testsupport::Favs().Load();
    EXPECT_EQ(testsupport::Favs().Stamps(), c.stamps);
  }
  Load("Docs\thttps://docs.test/\t\t200\n");
  testsupport::Favs().Save();
  ASSERT_TRUE(Settings::FlushDataFileWrites());
  EXPECT_EQ(ReadText(File()), "Docs\thttps://docs.test/\t\t200\n");
}

TEST_F(FavoritesStoreTest, RepairGivesASchemeOnlyWhereThereIsNone) {
  const std::pair<const char*, const char*> cases[] = {
      {"localhost:8080/x", "http://localhost:8080/x"},        {"LOCALHOST/y", "http://LOCALHOST/y"},
      {"example.org/path", "https://example.org/path"},       {"ABOUT:blank", "ABOUT:blank"},
      {"File:///tmp/a.html", "File:///tmp/a.html"},           {"ftp://files.test/", "ftp://files.test/"},
      {"javascript:alert(1)", "https://javascript:alert(1)"},
      // This machine gets plain http whatever names it; a name that only begins with localhost does not.
      {"127.0.0.1:8080/x", "http://127.0.0.1:8080/x"},     {"[::1]/y", "http://[::1]/y"},
      {"app.localhost/z", "http://app.localhost/z"},       {"localhostel.test/", "https://localhostel.test/"},
      {"127.0.0.1.evil.test/", "https://127.0.0.1.evil.test/"},
  };
  std::string text;
  for (const auto& [stored, repaired] : cases) text += std::string("t\t") + stored + "\n";
  Load(text);
  ASSERT_EQ(testsupport::Favs().URLs().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(testsupport::Favs().URLs()[i], cases[i].second) << i;
}

TEST_F(FavoritesStoreTest, NoFileGivesNoRowsAndNoRowsAnEmptyFile) {
  testsupport::Favs().SetRows({}, {"stale"}, {});
  testsupport::Favs().Load();
  EXPECT_TRUE(testsupport::Favs().URLs().empty());
  EXPECT_TRUE(testsupport::Favs().Titles().empty());

  testsupport::Favs().Save();
  ASSERT_TRUE(Settings::FlushDataFileWrites());
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_EQ(ReadText(File()), "");
  Load("");
  EXPECT_TRUE(testsupport::Favs().URLs().empty());
}

TEST_F(FavoritesStoreTest, ASaveTellsTheWindowsWithoutWaitingForTheDisk) {
  testsupport::StandInWindow first, second;
  Set({"A"}, {"https://a.test/"}, {""});
  // The disk is slow: the save returns and the windows are told before the file is written.
  Settings::testing::HoldDataFileWrites(true);
  EXPECT_TRUE(testsupport::Favs().Save());
  EXPECT_EQ(first.calls, "favorites");
  EXPECT_EQ(second.calls, "favorites");
  EXPECT_FALSE(fs::exists(File()));
  // Saves made meanwhile: the file gets the last one.
  testsupport::Favs().Add("B", "https://b.test/", "");
  testsupport::Favs().Save();
  Settings::testing::HoldDataFileWrites(false);
  EXPECT_TRUE(Settings::FlushDataFileWrites());
  EXPECT_EQ(ReadText(File()),
            "A\thttps://a.test/\t\nB\thttps://b.test/\t\t" + std::to_string(testsupport::Favs().Stamps()[1]) + "\n");

  // A folder where the file should be: the write fails, the rows stay, the flush says so.
  fs::remove(File());
  fs::create_directory(File());
  testsupport::Favs().Save();
  EXPECT_FALSE(Settings::FlushDataFileWrites());
  EXPECT_TRUE(Settings::FlushDataFileWrites());  // told once
  EXPECT_EQ(testsupport::Favs().URLs(), (List{"https://a.test/", "https://b.test/"}));
}

TEST_F(FavoritesStoreTest, ADamagedRowIsLeftOutTheOriginalSetAsideAndTheNextSaveKeepsTheRest) {
  const std::string damaged = std::string("Work\t\t\n\0\x01", 9) + "binary";
  WriteText(File(), damaged);
  testsupport::Favs().Load();
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work"}));
  EXPECT_EQ(ReadText(Settings::DataFolder() / "favoris.txt.illisible"), damaged);

  testsupport::Favs().Add("A", "https://a.test/", "");
  ASSERT_TRUE(testsupport::Favs().Save());
  ASSERT_TRUE(Settings::FlushDataFileWrites());
  EXPECT_EQ(ReadText(File()), "Work\t\t\nA\thttps://a.test/\t\t" + std::to_string(testsupport::Favs().Stamps()[1]) + "\n");
  EXPECT_EQ(ReadText(Settings::DataFolder() / "favoris.txt.illisible"), damaged);
  testsupport::Favs().Load();
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "A"}));
}

TEST_F(FavoritesStoreTest, ASyncReplacementIsRepairedWrittenAndShown) {
  testsupport::StandInWindow window;
  Set({"Old"}, {"https://old.test/"}, {""});
  // Titles and folders run short of the addresses; the folder Gone has no row (removed on
  // one machine while another added to it): its row is made.
  ASSERT_TRUE(
      testsupport::Favs().Replace({"Work", "A"}, {"", "localhost:3000", "b.test/x"}, {"", "work", "Gone"}));
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "A", "Gone", ""}));
  EXPECT_EQ(testsupport::Favs().URLs(), (List{"", "http://localhost:3000", "", "https://b.test/x"}));
  EXPECT_EQ(testsupport::Favs().Folders(), (List{"", "work", "", "Gone"}));
  ASSERT_TRUE(Settings::FlushDataFileWrites());
  EXPECT_EQ(ReadText(File()), "Work\t\t\nA\thttp://localhost:3000\twork\nGone\t\t\n\thttps://b.test/x\tGone\n");
  EXPECT_EQ(window.calls, "favorites");

  // Replaced by its own rows, the store keeps them.
  ASSERT_TRUE(testsupport::Favs().Replace(testsupport::Favs().Titles(), testsupport::Favs().URLs(), testsupport::Favs().Folders()));
  EXPECT_EQ(testsupport::Favs().URLs().size(), 4u);

  testsupport::Favs().Clear();
  EXPECT_TRUE(testsupport::Favs().Titles().empty() && testsupport::Favs().URLs().empty() && testsupport::Favs().Folders().empty());
  EXPECT_EQ(window.calls, "favorites favorites");  // clearing tells nobody
  EXPECT_NE(ReadText(File()), "");                 // ... and writes nothing
}

TEST_F(FavoritesStoreTest, MovesByEveryMode) {
  // Rows: 0 A, 1 Work (folder), 2 W1 in Work, 3 B, 4 W2 in Work, 5 Home (folder).
  const auto reset = [] {
    Set({"A", "Work", "W1", "B", "W2", "Home"},
        {"https://a.test/", "", "https://w1.test/", "https://b.test/", "https://w2.test/", ""},
        {"", "", "work", "", "Work", ""});
  };
  struct Case {
    int from, to;
    const char* mode;
    const char* titles;   // the rows after the move, "title/folder" each
  };
  const Case cases[] = {
      {0, 3, "after", "Work/ W1/work B/ A/ W2/Work Home/"},
      {0, 5, "AFTER", "Work/ W1/work B/ W2/Work Home/ A/"},        // past the last: appended
      {3, 0, "before", "B/ A/ Work/ W1/work W2/Work Home/"},
      {3, 0, "sideways", "B/ A/ Work/ W1/work W2/Work Home/"},     // any other word is "before"
      {3, 3, "before", "A/ Work/ W1/work B/ W2/Work Home/"},
      {3, 3, "after", "A/ Work/ W1/work B/ W2/Work Home/"},
      {0, 2, "after", "Work/ W1/work A/work B/ W2/Work Home/"},     // next to a favorite of Work: joins it
      {2, 1, "before", "A/ W1/ Work/ B/ W2/Work Home/"},            // before a folder row: top level
      {5, 2, "before", "A/ Work/ Home/ W1/work B/ W2/Work"},       // a folder row stays at the top
      {2, 1, "into", "A/ Work/ B/ W2/Work Home/ W1/Work"},         // the folder's last favorite
      {4, 1, "Into", "A/ Work/ W1/work B/ Home/ W2/Work"},         // already in it: still the last
      {3, 5, "into", "A/ Work/ W1/work W2/Work Home/ B/Home"},
      {1, 5, "into", "A/ Work/ W1/work B/ W2/Work Home/"},          // a folder goes into nothing
      {0, 3, "into", "A/ Work/ W1/work B/ W2/Work Home/"},          // nor into a favorite
      {2, -1, "rootend", "A/ Work/ B/ W2/Work Home/ W1/"},
      {1, -1, "RootEnd", "A/ W1/work B/ W2/Work Home/ Work/"},      // its favorites stay its own
      {0, -1, "before", "A/ Work/ W1/work B/ W2/Work Home/"},
      {-1, 2, "after", "A/ Work/ W1/work B/ W2/Work Home/"},
      {6, -1, "rootend", "A/ Work/ W1/work B/ W2/Work Home/"},
      {0, 6, "after", "A/ Work/ W1/work B/ W2/Work Home/"},
  };
  for (const Case& c : cases) {
    reset();
    testsupport::Favs().Move(c.from, c.to, c.mode);
    std::string rows;
    for (std::size_t i = 0; i < testsupport::Favs().URLs().size(); ++i)
      rows += (i ? " " : "") + testsupport::Favs().Titles()[i] + "/" + testsupport::Favs().Folders()[i];
    EXPECT_EQ(rows, c.titles) << c.from << " " << c.mode << " " << c.to;
  }
  reset();
  testsupport::Favs().Move(1, -1, "rootend");
  EXPECT_EQ(testsupport::Favs().URLs().back(), "");
  EXPECT_EQ(testsupport::Favs().FolderChildren("Work"), (std::vector<int>{1, 3}));
}

TEST_F(FavoritesStoreTest, FolderNamesAreCleanedAndMadeUnique) {
  Set({"Nouveau dossier", "Nouveau dossier 2", "work"}, {"", "", ""}, {"", "", ""});
  EXPECT_EQ(testsupport::Favs().UniqueFolderName(""), "Nouveau dossier 3");
  EXPECT_EQ(testsupport::Favs().UniqueFolderName(" \t "), "Nouveau dossier 3");
  EXPECT_EQ(testsupport::Favs().UniqueFolderName("Work"), "Work 2");
  EXPECT_EQ(testsupport::Favs().UniqueFolderName("Work", 2), "Work");  // its own name is not taken
  EXPECT_EQ(testsupport::Favs().AddFolder("  Two\twords "), 3);
  EXPECT_EQ(testsupport::Favs().Titles().back(), "Two words");
  EXPECT_EQ(testsupport::Favs().URLs().back(), "");
  EXPECT_EQ(testsupport::Favs().Folders().back(), "");
}

TEST_F(FavoritesStoreTest, RenamingAFolderCarriesItsFavorites) {
  Set({"Work", "A", "Home", "B", "C"}, {"", "https://a.test/", "", "https://b.test/", "https://c.test/"},
      {"", "work", "", "Home", ""});
  testsupport::Favs().RenameFolder(0, "WORK");
  EXPECT_EQ(testsupport::Favs().Titles()[0], "WORK");
  EXPECT_EQ(testsupport::Favs().Folders(), (List{"", "WORK", "", "Home", ""}));

  testsupport::Favs().RenameFolder(0, "home");  // taken by another folder
  EXPECT_EQ(testsupport::Favs().Titles()[0], "home 2");
  EXPECT_EQ(testsupport::Favs().FolderChildren("home 2"), (std::vector<int>{1}));

  const List before = testsupport::Favs().Titles();
  testsupport::Favs().RenameFolder(1, "x");  // a favorite row
  testsupport::Favs().RenameFolder(-1, "x");
  testsupport::Favs().RenameFolder(5, "x");
  EXPECT_EQ(testsupport::Favs().Titles(), before);
}

TEST_F(FavoritesStoreTest, RemovingAFolderTakesItsFavoritesAndAFavoriteOnlyItself) {
  Set({"Same", "Work", "In", "Top", "Same again", "Also in"},
      {"https://same.test/", "", "https://in.test/", "https://top.test/", "https://SAME.test/",
       "https://x.test/"},
      {"", "", "Work", "", "Work", "WORK"});
  testsupport::Favs().RemoveEntry(-1);
  testsupport::Favs().RemoveEntry(6);
  EXPECT_EQ(testsupport::Favs().URLs().size(), 6u);

  testsupport::Favs().RemoveEntry(0);  // the other row with that address stays
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "In", "Top", "Same again", "Also in"}));

  testsupport::Favs().RemoveEntry(0);
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Top"}));
  EXPECT_EQ(testsupport::Favs().URLs(), (List{"https://top.test/"}));
  EXPECT_EQ(testsupport::Favs().Folders(), (List{""}));
}

// The folders as every lookup by name sees them: "name=rows" per folder row,
// then the top level.
std::string Tree() {
  const FavoritesStore& f = testsupport::Favs();
  std::string out;
  for (const std::string& name : f.FolderNames()) {
    out += name + "@" + std::to_string(f.FolderIndex(name)) + "=";
    for (int row : f.FolderChildren(name)) out += f.Title(row) + ",";
    out += " ";
  }
  out += "top=";
  for (int row : f.RootEntries()) out += f.Title(row) + ",";
  return out;
}

TEST_F(FavoritesStoreTest, LookupsByFolderNameFollowEveryChangeIgnoringLetterCase) {
  FavoritesStore& f = testsupport::Favs();
  Set({"Été", "Work", "a", "b", "c"}, {"", "", "https://a.test/", "https://b.test/", "https://c.test/"},
      {"", "", "ÉTÉ", "work", "été"});
  EXPECT_EQ(Tree(), "Été@0=a,c, Work@1=b, top=Été,Work,");
  EXPECT_EQ(f.FolderIndex("éTé"), 0);
  EXPECT_EQ(f.FolderIndex("WORK"), 1);
  EXPECT_EQ(f.FolderIndex("Nowhere"), -1);
  EXPECT_EQ(f.FolderChildren(""), std::vector<int>{});
  EXPECT_EQ(f.URLIndex("HTTPS://B.test/"), 3);

  struct Step {
    const char* what;
    std::function<void()> change;
    const char* tree;
  };
  const Step steps[] = {
      {"added", [&] { f.Add("d", "https://d.test/", "WoRk"); }, "Été@0=a,c, Work@1=b,d, top=Été,Work,"},
      {"moved into", [&] { f.Move(2, 1, "into"); }, "Été@0=c, Work@1=b,d,a, top=Été,Work,"},
      {"moved out", [&] { f.Move(2, -1, "rootend"); }, "Été@0=c, Work@1=d,a, top=Été,Work,b,"},
      {"moved beside", [&] { f.Move(5, 2, "before"); }, "Été@0=b,c, Work@1=d,a, top=Été,Work,"},
      {"its folder named", [&] { f.SetFolder(3, "WORK"); }, "Été@0=b, Work@1=c,d,a, top=Été,Work,"},
      {"renamed", [&] { f.RenameFolder(0, "Hiver"); }, "Hiver@0=b, Work@1=c,d,a, top=Hiver,Work,"},
      {"a new folder", [&] { f.AddFolder("work"); }, "Hiver@0=b, Work@1=c,d,a, work 2@6= top=Hiver,Work,work 2,"},
      {"readdressed", [&] { f.SetURL(3, "HTTPS://www.B.test/x"); }, "Hiver@0=b, Work@1=c,d,a, work 2@6= top=Hiver,Work,work 2,"},
      {"over http", [&] { f.SetURL(2, "http://b.test/"); }, "Hiver@0=b, Work@1=c,d,a, work 2@6= top=Hiver,Work,work 2,"},
      // A folder row that names a folder shows nowhere, and goes with that folder.
      {"became a folder", [&] { f.SetURL(4, ""); }, "Hiver@0=b, Work@1=c,a, d@4= work 2@6= top=Hiver,Work,work 2,"},
      {"a folder deleted", [&] { f.RemoveEntry(1); }, "Hiver@0=b, work 2@2= top=Hiver,work 2,"},
      {"a favorite deleted", [&] { f.RemoveEntry(1); }, "Hiver@0= work 2@1= top=Hiver,work 2,"},
      {"cleared", [&] { f.Clear(); }, "top="},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(Tree(), step.tree) << step.what;
    EXPECT_EQ(HostCounts(), CountedAgain()) << step.what;
    // A favorite's address finds its first row; no address finds a folder.
    for (int row = 0; f.IsRow(row); ++row) {
      EXPECT_EQ(f.URLIndex(f.URL(row)), f.IsFolder(row) ? -1 : row) << step.what << " " << row;
      EXPECT_EQ(f.LowTitle(row), f.IsFolder(row) ? "" : f.Title(row)) << step.what << " " << row;
    }
  }
  EXPECT_EQ(f.URLIndex("https://a.test/"), -1);
  f.Add("Twice", "https://t.test/", "");
  f.Add("Again", "HTTPS://T.TEST/", "");
  f.Add("Once", "https://o.test/", "");
  EXPECT_EQ(f.URLIndex("https://T.test/"), 0);
  EXPECT_EQ(f.URLIndexOfFolded("https://t.test/"), 0);
  EXPECT_EQ((std::vector<bool>{f.AddressShared(0), f.AddressShared(1), f.AddressShared(2)}),
            (std::vector<bool>{true, true, false}));
  f.RemoveRow(0);
  EXPECT_FALSE(f.AddressShared(0));
  EXPECT_EQ(f.URLIndex("https://T.test/"), 0);
  EXPECT_EQ(f.Title(0), "Again");
}

// A favorite added at the end (Ctrl+D) or one removed keeps the lookups by address and by
// folder as they are, rather than gathering them again from every row, and they answer as
// lookups gathered afresh from the same rows do. An address some other favorite has too,
// and a folder row, gather them again.
TEST_F(FavoritesStoreTest, AFavoriteAddedOrRemovedKeepsTheLookupsAnsweringAsFreshOnes) {
  FavoritesStore& f = testsupport::Favs();
  Set({"Travail", "Docs", "Été", "Plage", "Seul", "Double", "Double encore", "Fin"},
      {"", "https://docs.test/", "", "https://plage.test/", "https://seul.test/", "https://double.test/",
       "HTTPS://DOUBLE.test/", "https://fin.test/"},
      {"", "travail", "", "ÉTÉ", "", "", "Travail", "été"});
  ASSERT_EQ(f.URLIndex("https://docs.test/"), 1);
  const auto row_of = [&](const char* title) {
    const List& titles = f.Titles();
    return static_cast<int>(std::find(titles.begin(), titles.end(), title) - titles.begin());
  };
  const struct {
    const char* what;
    std::function<void()> change;
    bool gathered;
  } steps[] = {
      {"added at the top level", [&] { f.Add("Neuf", "https://neuf.test/", ""); }, false},
      {"added to a folder", [&] { f.Add("Dans", "https://dans.test/", "été"); }, false},
      {"added at a shared address", [&] { f.Add("Double 3", "https://Double.test/", ""); }, false},
      {"an earlier one removed", [&] { f.RemoveEntry(row_of("Seul")); }, false},
      {"one of a folder removed", [&] { f.RemoveEntry(row_of("Plage")); }, false},
      {"a new folder", [&] { f.AddFolder("Été"); }, false},
      {"the last one removed", [&] { f.RemoveEntry(row_of("Dans")); }, false},
      {"one at a shared address removed", [&] { f.RemoveEntry(row_of("Double")); }, true},
      {"a folder row removed", [&] { f.RemoveRow(row_of("Travail")); }, true},
  };
  for (const auto& step : steps) {
    const std::uint64_t gatherings = f.AddressIndexGatherings();
    step.change();
    FavoritesStore fresh;
    fresh.SetRows(f.Titles(), f.URLs(), f.Folders());
    for (const std::string url : {"https://neuf.test/", "https://dans.test/", "HTTPS://double.TEST/",
                                  "https://seul.test/", "https://plage.test/", "https://fin.test/",
                                  "https://docs.test/", "https://nulle.test/"})
      EXPECT_EQ(f.URLIndex(url), fresh.URLIndex(url)) << step.what << " " << url;
    for (int row = 0; fresh.IsRow(row); ++row)
      EXPECT_EQ(f.AddressShared(row), fresh.AddressShared(row)) << step.what << " " << row;
    EXPECT_EQ(f.RootEntries(), fresh.RootEntries()) << step.what;
    for (const std::string name : {"travail", "TRAVAIL", "été", "Été 2", "nulle part"}) {
      EXPECT_EQ(f.FolderChildren(name), fresh.FolderChildren(name)) << step.what << " " << name;
      EXPECT_EQ(f.FolderIndex(name), fresh.FolderIndex(name)) << step.what << " " << name;
    }
    EXPECT_EQ(f.AddressIndexGatherings() - gatherings, step.gathered ? 1u : 0u) << step.what;
  }
}

// A search over every favorite finds their texts lowered and folded as the rows are now.
TEST_F(FavoritesStoreTest, EachFavoriteIsLoweredAndFoldedAsItComesOrChanges) {
  FavoritesStore& f = testsupport::Favs();
  Load("Straße\tHTTPS://Straße.Test/Weiß\t\nDossier\t\t\nÉté\tExemple.TEST/Été\tDossier\n");
  const auto forms = [&](int row) {
    return List{f.LowURL(row), f.LowTitle(row), f.FoldedURL(row), std::string(f.HttpsHost(row).value_or("-"))};
  };
  EXPECT_EQ(forms(0), (List{"https://straße.test/weiß", "straße", "https://strasse.test/weiss", "straße.test"}));
  EXPECT_EQ(forms(1), (List{"", "", "", "-"}));
  EXPECT_EQ(forms(2), (List{"https://exemple.test/été", "été", "https://exemple.test/été", "exemple.test"}));  // repaired
  f.SetTitle(2, "HIVER");
  f.SetURL(0, "https://B.test/");
  f.Move(0, 2, "after");
  EXPECT_EQ(forms(0), (List{"", "", "", "-"}));
  EXPECT_EQ(forms(1), (List{"https://exemple.test/été", "hiver", "https://exemple.test/été", "exemple.test"}));
  EXPECT_EQ(forms(2), (List{"https://b.test/", "straße", "https://b.test/", "b.test"}));
  EXPECT_EQ(forms(3), (List{"", "", "", "-"}));  // outside the rows
  f.SetURL(2, "http://b.test/");
  EXPECT_EQ(forms(2), (List{"http://b.test/", "straße", "http://b.test/", "-"}));  // only over https
}

TEST_F(FavoritesStoreTest, EachRowIsFoldedOnceHoweverOftenItsFoldersAreListed) {
  // As a French user's import leaves them: 300 folders with accents, 30 favorites each.
  FavoritesStore& f = testsupport::Favs();
  const std::uint64_t before = f.Folds();
  testsupport::ManyFavorites(300, 30);
  const List titles = f.Titles(), urls = f.URLs(), folders = f.Folders();
  EXPECT_EQ(f.Folds() - before, titles.size());

  // Every folder listed, as a menu of every folder does, twice: one fold per name asked.
  for (int round = 0; round < 2; ++round)
    for (const std::string& name : f.FolderNames()) EXPECT_EQ(f.FolderChildren(name).size(), 30u);
  EXPECT_EQ(f.Folds() - before, titles.size() + 600);

  // A change folds the rows it touches, not the others.
  const std::uint64_t changed = f.Folds();
  f.SetFolder(300, "Dossier 1 — ÉTÉ");
  EXPECT_EQ(f.FolderChildren("dossier 1 — été").size(), 31u);
  EXPECT_EQ(f.Folds() - changed, 2u);

  // A file naming 300 folders whose rows are missing reads in one pass too.
  std::string text;
  for (std::size_t i = 300; i < titles.size(); ++i) text += titles[i] + "\t" + urls[i] + "\t" + folders[i] + "\n";
  // Its favorites come folder by folder: each folder's name is folded once.
  const std::uint64_t loaded = f.Folds();
  Load(text);
  EXPECT_EQ(f.Folds() - loaded, 300u);
  EXPECT_EQ(f.RootEntries().size(), 300u);  // each folder's row made, its favorites kept in it
  EXPECT_EQ(f.Titles()[0], folders[300]);
  EXPECT_EQ(f.FolderChildren("dossier 299 — été").size(), 30u);
}

TEST_F(FavoritesStoreTest, ARowsReadingOnAWorkerGivesWhatALoadGivesAndAUseBeforeItsEndWaitsForIt) {
  const std::string text =
      "Work\t\t\n"
      "Docs\thttps://docs.test/\twork\r\n"
      "Also\tdocs2.test/x\tWORK\n"
      "no tab at all\n"
      "Lost\thttps://lost.test/\tGone\n"
      "Été\t\t\n"
      "Lettre\thttps://lettre.test/\tété\n"
      "Local\tlocalhost:8080/\n";
  FavoritesStore& f = testsupport::Favs();
  Load(text);
  const List titles = f.Titles(), urls = f.URLs(), folders = f.Folders();
  const std::vector<int> root = f.RootEntries();
  const std::vector<int> work = f.FolderChildren("Work"), ete = f.FolderChildren("ÉTÉ");
  ASSERT_EQ(work.size(), 2u);

  // Nothing is taken before a use or the loop's next turn; a use waits for the worker.
  f.LoadOffLoop();
  EXPECT_TRUE(f.Loading());
  EXPECT_EQ(f.Titles(), titles);
  EXPECT_FALSE(f.Loading());
  EXPECT_EQ(f.URLs(), urls);
  EXPECT_EQ(f.Folders(), folders);
  EXPECT_EQ(f.RootEntries(), root);
  EXPECT_EQ(f.FolderChildren("work"), work);
  EXPECT_EQ(f.FolderChildren("été"), ete);
  // The lookup by address came gathered from the worker: the first page's star gathers nothing.
  const std::uint64_t gathered = f.AddressIndexGatherings();
  EXPECT_EQ(f.URLIndex("HTTPS://DOCS.TEST/"), 1);
  EXPECT_EQ(f.AddressIndexGatherings(), gathered);
  EXPECT_EQ(HostCounts(), (std::map<std::string, std::size_t>{{"docs.test", 1}, {"docs2.test", 1}, {"lettre.test", 1}, {"lost.test", 1}}));

  // A change made while the worker reads comes after the rows read, never under them.
  f.LoadOffLoop();
  f.Add("New", "https://new.test/", "Work");
  EXPECT_EQ(f.Count(), titles.size() + 1);
  EXPECT_EQ(f.URLIndex("https://new.test/"), static_cast<int>(titles.size()));
  EXPECT_EQ(f.URLIndex("HTTPS://DOCS.TEST/"), 1);
  EXPECT_EQ(f.AddressIndexGatherings(), gathered);  // the worker's, kept through the favorite added
  EXPECT_EQ(f.FolderChildren("work"), (std::vector<int>{work[0], work[1], static_cast<int>(titles.size())}));

  // The same with no file: no rows.
  fs::remove(File());
  f.LoadOffLoop();
  EXPECT_TRUE(f.Empty());
}

TEST_F(FavoritesStoreTest, EmptyingAtTheEndLeavesNoRowNorLookupAndWritesNothing) {
  FavoritesStore& f = testsupport::Favs();
  testsupport::ManyFavorites(3, 4);
  ASSERT_EQ(f.FolderChildren("Dossier 1 — Été").size(), 4u);
  ASSERT_EQ(f.URLIndex("https://p1-1.test/"), 8);
  const std::uint64_t version = f.Version();
  f.ClearOffLoop();
  EXPECT_TRUE(f.Empty());
  EXPECT_TRUE(f.Titles().empty() && f.Folders().empty());
  EXPECT_NE(f.Version(), version);
  EXPECT_TRUE(f.FolderChildren("Dossier 1 — Été").empty());
  EXPECT_TRUE(f.RootEntries().empty());
  EXPECT_EQ(f.URLIndex("https://p1-1.test/"), -1);
  Settings::FlushDataFileWrites();
  EXPECT_FALSE(fs::exists(File()));
}

}  // namespace

#include "favorites/favorites_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings.h"
#include "support/stand_in_window.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;
using List = std::vector<std::string>;

class FavoritesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Load();  // once per run: not later, over the rows a test sets
    Loc::testing::Reset();
    Settings::AppLanguage = "fr";
    Set({}, {}, {});
  }
  void TearDown() override { Loc::testing::Reset(); }

  static void Set(List titles, List urls, List folders) {
    Settings::FavTitles = std::move(titles);
    Settings::FavURLs = std::move(urls);
    Settings::FavFolders = std::move(folders);
  }
  static fs::path File() { return Settings::DataFolder() / "favoris.txt"; }
  static void Load(const std::string& text) {
    WriteText(File(), text);
    Settings::LoadFavorites();
  }

  testsupport::TempHome home_;
};

TEST_F(FavoritesStoreTest, LoadingTakesTwoOrThreeFieldsAndSavingWritesThreeCleaned) {
  Load(
      "Work\t\t\n"
      "Docs\thttps://docs.test/\twork\r\n"
      "no tab at all\n"
      "\n"
      "Two\thttps://two.test/\n"
      "Four\thttps://four.test/\t\textra\n"
      "Lost\thttps://lost.test/\tGone\n"
      "Bare\t\n");
  EXPECT_EQ(Settings::FavTitles, (List{"Work", "Docs", "Two", "Four", "Lost", "Bare"}));
  EXPECT_EQ(Settings::FavURLs, (List{"", "https://docs.test/", "https://two.test/", "https://four.test/",
                                     "https://lost.test/", ""}));
  // "work" names the folder Work; "Gone" names none, so that favorite comes to the top level in place.
  EXPECT_EQ(Settings::FavFolders, (List{"", "work", "", "", "", ""}));
  EXPECT_EQ(Settings::RootEntries(), (std::vector<int>{0, 2, 3, 4, 5}));
  EXPECT_EQ(Settings::FolderChildren("WORK"), (std::vector<int>{1}));
  EXPECT_TRUE(Settings::FolderChildren("").empty());
  EXPECT_EQ(Settings::FolderNames(), (List{"Work", "Bare"}));

  // Memory keeps what it holds; the file gets it cleaned.
  Settings::FavTitles[2] = "  Two\tlines\nhere ";
  Settings::SaveFavorites();
  EXPECT_EQ(ReadText(File()),
            "Work\t\t\n"
            "Docs\thttps://docs.test/\twork\n"
            "Two lines here\thttps://two.test/\t\n"
            "Four\thttps://four.test/\t\n"
            "Lost\thttps://lost.test/\t\n"
            "Bare\t\t\n");
  EXPECT_EQ(Settings::FavTitles[2], "  Two\tlines\nhere ");
}

TEST_F(FavoritesStoreTest, RepairGivesASchemeOnlyWhereThereIsNone) {
  const std::pair<const char*, const char*> cases[] = {
      {"localhost:8080/x", "http://localhost:8080/x"},        {"LOCALHOST/y", "http://LOCALHOST/y"},
      {"example.org/path", "https://example.org/path"},       {"ABOUT:blank", "ABOUT:blank"},
      {"File:///tmp/a.html", "File:///tmp/a.html"},           {"ftp://files.test/", "ftp://files.test/"},
      {"javascript:alert(1)", "https://javascript:alert(1)"},
  };
  std::string text;
  for (const auto& [stored, repaired] : cases) text += std::string("t\t") + stored + "\n";
  Load(text);
  ASSERT_EQ(Settings::FavURLs.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Settings::FavURLs[i], cases[i].second) << i;
}

TEST_F(FavoritesStoreTest, NoFileGivesNoRowsAndNoRowsAnEmptyFile) {
  Settings::FavURLs = {"stale"};
  Settings::LoadFavorites();
  EXPECT_TRUE(Settings::FavURLs.empty());
  EXPECT_TRUE(Settings::FavTitles.empty());

  Settings::SaveFavorites();
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_EQ(ReadText(File()), "");
  Load("");
  EXPECT_TRUE(Settings::FavURLs.empty());
}

TEST_F(FavoritesStoreTest, SavingTellsEveryWindowEvenWhenTheFileCannotBeWritten) {
  testsupport::StandInWindow first, second;
  Set({"A"}, {"https://a.test/"}, {""});
  Settings::SaveFavorites();
  EXPECT_EQ(first.calls, "favorites");
  EXPECT_EQ(second.calls, "favorites");

  // A folder where the file should be: the write fails, the rows stay.
  fs::remove(File());
  fs::create_directory(File());
  Settings::SaveFavorites();
  EXPECT_EQ(first.calls, "favorites favorites");
  EXPECT_EQ(Settings::FavURLs, (List{"https://a.test/"}));
}

TEST_F(FavoritesStoreTest, FolderNamesAreCleanedAndMadeUnique) {
  Set({"Nouveau dossier", "Nouveau dossier 2", "work"}, {"", "", ""}, {"", "", ""});
  EXPECT_EQ(Settings::UniqueFolderName(""), "Nouveau dossier 3");
  EXPECT_EQ(Settings::UniqueFolderName(" \t "), "Nouveau dossier 3");
  EXPECT_EQ(Settings::UniqueFolderName("Work"), "Work 2");
  EXPECT_EQ(Settings::UniqueFolderName("Work", 2), "Work");  // its own name is not taken
  EXPECT_EQ(Settings::AddFolder("  Two\twords "), 3);
  EXPECT_EQ(Settings::FavTitles.back(), "Two words");
  EXPECT_EQ(Settings::FavURLs.back(), "");
  EXPECT_EQ(Settings::FavFolders.back(), "");
}

TEST_F(FavoritesStoreTest, RenamingAFolderCarriesItsFavorites) {
  Set({"Work", "A", "Home", "B", "C"}, {"", "https://a.test/", "", "https://b.test/", "https://c.test/"},
      {"", "work", "", "Home", ""});
  Settings::RenameFolder(0, "WORK");
  EXPECT_EQ(Settings::FavTitles[0], "WORK");
  EXPECT_EQ(Settings::FavFolders, (List{"", "WORK", "", "Home", ""}));

  Settings::RenameFolder(0, "home");  // taken by another folder
  EXPECT_EQ(Settings::FavTitles[0], "home 2");
  EXPECT_EQ(Settings::FolderChildren("home 2"), (std::vector<int>{1}));

  const List before = Settings::FavTitles;
  Settings::RenameFolder(1, "x");  // a favorite row
  Settings::RenameFolder(-1, "x");
  Settings::RenameFolder(5, "x");
  EXPECT_EQ(Settings::FavTitles, before);
}

TEST_F(FavoritesStoreTest, RemovingAFolderTakesItsFavoritesAndAFavoriteOnlyItself) {
  Set({"Same", "Work", "In", "Top", "Same again", "Also in"},
      {"https://same.test/", "", "https://in.test/", "https://top.test/", "https://SAME.test/",
       "https://x.test/"},
      {"", "", "Work", "", "Work", "WORK"});
  Settings::RemoveEntry(-1);
  Settings::RemoveEntry(6);
  EXPECT_EQ(Settings::FavURLs.size(), 6u);

  Settings::RemoveEntry(0);  // the other row with that address stays
  EXPECT_EQ(Settings::FavTitles, (List{"Work", "In", "Top", "Same again", "Also in"}));

  Settings::RemoveEntry(0);
  EXPECT_EQ(Settings::FavTitles, (List{"Top"}));
  EXPECT_EQ(Settings::FavURLs, (List{"https://top.test/"}));
  EXPECT_EQ(Settings::FavFolders, (List{""}));
}

}  // namespace

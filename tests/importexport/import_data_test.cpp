#include "importexport/import_data.h"

#include <gtest/gtest.h>

#include "core/list_files.h"
#include "core/loc.h"
#include "core/settings.h"
#include "favorites/favorites_store.h"
#include "support/french_test.h"

namespace {

class ImportMergeTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    // An existing store: a folder "Travail" and a favorite in it.
    Settings::FavTitles = {"Travail", "Wiki"};
    Settings::FavURLs = {"", "https://wiki.test/"};
    Settings::FavFolders = {"", "Travail"};
  }
};

TEST_F(ImportMergeTest, AddsWhatIsNewReusesFoldersAndSaves) {
  ImportData data;
  data.AddBm("Wiki ailleurs", "HTTPS://WIKI.TEST/", "Perso");  // already a favorite, whatever its folder
  data.AddBm("  ", " https://new.test/a ", "travail");         // into the existing folder
  data.AddBm("Nouveau\tdossier", "http://n.test/", "Perso");
  data.AddBm("Twice", "http://n.test/", "");
  data.AddBm("Script", "javascript:void(0)", "Jamais");
  data.AddFolder("  ");
  data.AddFolder("Vide");
  ASSERT_EQ(data.FolderNames, (std::vector<std::string>{"Perso", "travail", "Vide"}));

  const Importer::Counts counts = Importer::Apply(data, true);
  EXPECT_EQ(counts.favorites_added, 2);
  EXPECT_EQ(counts.folders_created, 2);
  EXPECT_EQ(counts.already_present, 2);
  EXPECT_EQ(Settings::FavTitles, (std::vector<std::string>{"Travail", "Wiki", "Perso", "Vide",
                                                           "https://new.test/a", "Nouveau dossier"}));
  EXPECT_EQ(Settings::FavURLs, (std::vector<std::string>{"", "https://wiki.test/", "", "",
                                                         "https://new.test/a", "http://n.test/"}));
  EXPECT_EQ(Settings::FavFolders, (std::vector<std::string>{"", "Travail", "", "", "travail", "Perso"}));
  Settings::FlushDataFileWrites();
  EXPECT_EQ(testsupport::ReadText(Settings::DataFolder() / "favoris.txt"),
            "Travail\t\t\nWiki\thttps://wiki.test/\tTravail\nPerso\t\t\nVide\t\t\n"
            "https://new.test/a\thttps://new.test/a\ttravail\nNouveau dossier\thttp://n.test/\tPerso\n");
}

TEST_F(ImportMergeTest, NothingWhenFavoritesAreNotAsked) {
  ImportData data;
  data.AddBm("New", "https://new.test/", "Perso");
  const Importer::Counts counts = Importer::Apply(data, false);
  EXPECT_EQ(counts.favorites_added + counts.folders_created + counts.already_present, 0);
  EXPECT_EQ(Settings::FavTitles.size(), 2u);
}

}  // namespace

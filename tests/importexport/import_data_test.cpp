#include "importexport/import_data.h"

#include <gtest/gtest.h>

#include "core/history_store.h"
#include "core/list_files.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/text.h"
#include "favorites/favorites_store.h"
#include "support/french_test.h"
#include "support/profile_stores.h"
#include "support/virtual_clock.h"

namespace {

class ImportMergeTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    // An existing store: a folder "Travail" and a favorite in it.
    testsupport::Favs().SetRows({"Travail", "Wiki"}, {"", "https://wiki.test/"}, {"", "Travail"});
  }
};

TEST_F(ImportMergeTest, AddsWhatIsNewReusesFoldersAndSaves) {
  testsupport::VirtualClock clock(1700000000);
  ImportData data;
  data.AddBm("Wiki ailleurs", "HTTPS://WIKI.TEST/", "Perso");  // already a favorite, whatever its folder
  data.AddBm("  ", " https://new.test/a ", "travail");         // into the existing folder, in its spelling
  data.AddBm("Nouveau\tdossier", "http://n.test/", "Perso");
  data.AddBm("Twice", "http://n.test/", "");
  data.AddBm("Script", "javascript:void(0)", "Jamais");
  data.AddFolder("  ");
  data.AddFolder("Vide");
  ASSERT_EQ(data.FolderNames, (std::vector<std::string>{"Perso", "travail", "Vide"}));

  const Importer::Counts counts = Importer::Apply(testsupport::Favs(), data, true);
  EXPECT_EQ(counts.favorites_added, 2);
  EXPECT_EQ(counts.folders_created, 2);
  EXPECT_EQ(counts.already_present, 2);
  EXPECT_EQ(testsupport::Favs().Titles(), (std::vector<std::string>{"Travail", "Wiki", "Perso", "Vide",
                                                           "https://new.test/a", "Nouveau dossier"}));
  EXPECT_EQ(testsupport::Favs().URLs(), (std::vector<std::string>{"", "https://wiki.test/", "", "",
                                                         "https://new.test/a", "http://n.test/"}));
  EXPECT_EQ(testsupport::Favs().Folders(), (std::vector<std::string>{"", "Travail", "", "", "Travail", "Perso"}));
  Settings::FlushDataFileWrites();
  EXPECT_EQ(testsupport::ReadText(Settings::DataFolder() / "favoris.txt"),
            "Travail\t\t\nWiki\thttps://wiki.test/\tTravail\nPerso\t\t\t1700000000\nVide\t\t\t1700000000\n"
            "https://new.test/a\thttps://new.test/a\tTravail\t1700000000\n"
            "Nouveau dossier\thttp://n.test/\tPerso\t1700000000\n");
}

TEST_F(ImportMergeTest, APlanMadeOffTheLoopIsMadeAgainWhenTheStoreChangedMeanwhile) {
  ImportData data;
  data.AddBm("Nouveau", "https://new.test/", "TRAVAIL");
  data.AddBm("Autre", "https://other.test/", "");
  Importer::MergePlan plan = Importer::PlanMerge(data, Importer::CopyFavorites(testsupport::Favs()));
  EXPECT_EQ(testsupport::Favs().URLs().size(), 2u);  // planning touches no store
  EXPECT_EQ(plan.added.folders, (std::vector<std::string>{"Travail", ""}));
  // Meanwhile the user saved one of the addresses and renamed the folder.
  testsupport::Favs().SetTitle(0, "Bureau");
  testsupport::Favs().SetFolder(1, "Bureau");
  testsupport::Favs().Add("Déjà", "https://new.test/", "");
  const Importer::Counts counts = Importer::FinishMerge(testsupport::Favs(), data, std::move(plan), true, false);
  EXPECT_EQ(counts.favorites_added, 1);
  EXPECT_EQ(counts.folders_created, 1);  // its folder is gone by that name
  EXPECT_EQ(counts.already_present, 1);
  EXPECT_EQ(testsupport::Favs().Titles(), (std::vector<std::string>{"Bureau", "Wiki", "Déjà", "TRAVAIL", "Autre"}));
  EXPECT_EQ(testsupport::Favs().URLs(),
            (std::vector<std::string>{"", "https://wiki.test/", "https://new.test/", "", "https://other.test/"}));
}

TEST_F(ImportMergeTest, NothingWhenFavoritesAreNotAsked) {
  ImportData data;
  data.AddBm("New", "https://new.test/", "Perso");
  const Importer::Counts counts = Importer::Apply(testsupport::Favs(), data, false);
  EXPECT_EQ(counts.favorites_added + counts.folders_created + counts.already_present, 0);
  EXPECT_EQ(testsupport::Favs().Titles().size(), 2u);
}

// One line per history entry: "title|address".
std::string History(const std::vector<std::string>& titles, const std::vector<std::string>& urls) {
  std::string out;
  for (std::size_t i = 0; i < urls.size(); ++i) out += titles[i] + "|" + urls[i] + "\n";
  return out;
}

TEST_F(ImportMergeTest, AddHistKeepsFirstWebAddressesOnceUpToItsBound) {
  ImportData data;
  const std::pair<const char*, const char*> entries[] = {
      {"First", " HTTPS://Case.test/A "},   // trimmed, its letters kept
      {"Again", "https://case.test/a"},     // the same address: the first title stays
      {"", "http://untitled.test/"},        // the address as title
      {"Tab\there", "http://tab.test/"},    // cleaned as a favorite's title
      {"File", "file:///etc/passwd"},       // no web address
      {"Script", "javascript:alert(1)"},
      {"Ftp", "ftp://files.test/"},
      {"Blank", "   "},
  };
  for (const auto& [title, url] : entries) data.AddHist(title, url);
  EXPECT_EQ(History(data.HistTitles, data.HistURLs),
            "First|HTTPS://Case.test/A\nhttp://untitled.test/|http://untitled.test/\nTab here|http://tab.test/\n");

  for (int i = 0; i < 400; ++i) data.AddHist("P", "https://p.test/" + std::to_string(i));
  ASSERT_EQ(data.HistURLs.size(), ImportData::kMaxHistory);
  EXPECT_EQ(data.HistURLs.back(), "https://p.test/296");
  data.AddHist("Late", "https://late.test/");  // a new address once full
  EXPECT_EQ(data.HistURLs.size(), ImportData::kMaxHistory);
  EXPECT_EQ(data.HistTitles.size(), data.HistURLs.size());
}

TEST_F(ImportMergeTest, TextsWithBadBytesAreMadeValidInEveryOperation) {
  ImportData data;
  const std::string bad = "Caf\xE9 \xFF\xFE";  // latin-1 bytes, not UTF-8
  data.AddBm(bad, "https://bad.test/\xE9", bad);
  data.AddFolder("Dossier \xC3");
  data.AddHist(bad, "https://bad.test/h\xFF");
  std::vector<std::string> texts = data.BmTitles;
  for (const auto* list : {&data.BmURLs, &data.BmFolders, &data.FolderNames, &data.HistTitles, &data.HistURLs})
    texts.insert(texts.end(), list->begin(), list->end());
  ASSERT_EQ(texts.size(), 7u);
  for (const std::string& text : texts) EXPECT_EQ(Text::ValidUTF8(text), text) << text;
  EXPECT_EQ(data.BmTitles[0], "Caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(data.FolderNames, (std::vector<std::string>{data.BmTitles[0], "Dossier \xEF\xBF\xBD"}));
}

class HistoryMergeTest : public ImportMergeTest {
 protected:
  void SetUp() override {
    ImportMergeTest::SetUp();
    Settings::History().EditTitles().clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTimes().clear();
  }
  void Existing(int count) {
    for (int i = 0; i < count; ++i) {
      Settings::History().EditTitles().push_back("Old " + std::to_string(i));
      Settings::History().EditURLs().push_back("https://old.test/" + std::to_string(i));
      Settings::History().EditTimes().push_back(1700000000.0 - i);
    }
  }
  static ImportData Imported(int count, const std::string& host = "new.test") {
    ImportData data;
    for (int i = 0; i < count; ++i) data.AddHist("New " + std::to_string(i), "https://" + host + "/" + std::to_string(i));
    return data;
  }
};

TEST_F(HistoryMergeTest, ImportedEntriesGoLastInOrderWithNoTimeAndBothFlagsMerge) {
  Existing(3);
  ImportData data = Imported(2);
  data.AddHist("Known", "HTTPS://OLD.TEST/1");  // already there: left where it is
  data.AddBm("Fav", "https://fav.test/", "");
  const Importer::Counts counts = Importer::Apply(testsupport::Favs(), data, true, true);
  EXPECT_EQ(counts.favorites_added, 1);
  EXPECT_EQ(counts.history_added, 2);
  EXPECT_EQ(History(Settings::History().Titles(), Settings::History().URLs()),
            "Old 0|https://old.test/0\nOld 1|https://old.test/1\nOld 2|https://old.test/2\n"
            "New 0|https://new.test/0\nNew 1|https://new.test/1\n");
  EXPECT_EQ(Settings::History().Times(), (std::vector<double>{1700000000.0, 1699999999.0, 1699999998.0, 0.0, 0.0}));
  EXPECT_EQ(testsupport::Favs().URLs().back(), "https://fav.test/");

  // History alone touches no favorite, favorites alone no history.
  const std::size_t favorites = testsupport::Favs().URLs().size();
  EXPECT_EQ(Importer::Apply(testsupport::Favs(), Imported(1, "only.test"), false, true).history_added, 1);
  EXPECT_EQ(testsupport::Favs().URLs().size(), favorites);
  EXPECT_EQ(Importer::Apply(testsupport::Favs(), Imported(1, "never.test"), true, false).history_added, 0);
  EXPECT_EQ(Settings::History().URLs().size(), 6u);
}

TEST_F(HistoryMergeTest, TheLimitTakesImportedEntriesFirstAndOnlyKeptOnesCount) {
  // existing entries, imported entries: what is kept, what is counted
  const struct {
    int existing, imported, kept_imported;
  } cases[] = {{2000, 300, 0}, {1900, 300, 100}, {1700, 300, 300}, {0, 300, 300}, {1999, 1, 1}};
  for (const auto& c : cases) {
    SetUp();
    Existing(c.existing);
    const Importer::Counts counts = Importer::Apply(testsupport::Favs(), Imported(c.imported), false, true);
    const std::string label = std::to_string(c.existing) + "+" + std::to_string(c.imported);
    EXPECT_EQ(counts.history_added, c.kept_imported) << label;
    ASSERT_EQ(Settings::History().URLs().size(), static_cast<std::size_t>(std::min(2000, c.existing + c.imported))) << label;
    EXPECT_EQ(Settings::History().Titles().size(), Settings::History().URLs().size());
    if (c.existing > 0) EXPECT_EQ(Settings::History().URLs()[c.existing - 1], "https://old.test/" + std::to_string(c.existing - 1));
    if (c.kept_imported > 0)
      EXPECT_EQ(Settings::History().URLs().back(), "https://new.test/" + std::to_string(c.kept_imported - 1)) << label;
  }
  Settings::FlushDataFileWrites();
  EXPECT_EQ(Text::Lines(testsupport::ReadText(Settings::DataFolder() / "historique.txt")).size(), 2000u);
}

}  // namespace

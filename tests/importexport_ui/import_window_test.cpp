/*
 * Drives the import and export windows inside one process, with favorites read back from the
 * shared Settings lists and file dialogs answered by hooks. The fixture loads the settings, then
 * fixes the language to French, since the expected labels are French text. Import goes from a row
 * of the source list, through the button or ImportRow, into the favorites and then the result
 * label. Export goes the other way, from lists filled by the test to a file at the path the save
 * hook returns.
 */
#include "importexport_ui/import_window.h"

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/settings.h"
#include "favorites/favorites_store.h"
#include "importexport_ui/export_window.h"
#include "platform/dialogs.h"
#include "platform/loop.h"
#include "support/display.h"

namespace {

class ImportExportWindowTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Settings::Load();  // now, not at the first translation, which would drop the test's favorites
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::AppLanguage = "fr";
  }
  void TearDown() override {
    Loc::testing::Reset();
    // The hooks capture locals of the test body by reference, so they must not outlive the test.
    platform::dialogs::testing::SetChooseFileHook(nullptr);
    platform::dialogs::testing::SetChooseSaveHook(nullptr);
    for (platform::Window* w : platform::OpenWindows()) w->Close();
    platform::DrainPendingEvents();  // closed windows go on a later turn
    DisplayTest::TearDown();
  }
};

TEST_F(ImportExportWindowTest, ImportsAFoundProfileAndAChosenFile) {
  // Written before the window is made, so the profile is there to be found when the list is
  // filled.
  testsupport::WriteText(home_.Home() / ".config/chromium/Default/Bookmarks",
                         R"({"roots": {"bookmark_bar": {"children": [
                           {"type": "url", "name": "Chrome", "url": "https://chrome.test/"}]}}})");
  ImportWindow* w = ImportWindow::MakeAndShow();
  ASSERT_TRUE(WaitUntil([&] { return w->IsVisible(); }));
  ASSERT_EQ(w->SourceList.RowCount(), 2);  // the profile, then the file row
  EXPECT_EQ(w->SourceList.Cell(0, 0), "Chromium");
  EXPECT_EQ(w->SourceList.Cell(1, 0), "Fichier d'export HTML…");
  EXPECT_FALSE(w->ImportButton.IsEnabled());

  w->SourceList.SelectRow(0);
  EXPECT_TRUE(w->ImportButton.IsEnabled());
  w->ImportButton.OnClicked();
  EXPECT_EQ(Settings::FavURLs, (std::vector<std::string>{"https://chrome.test/"}));
  EXPECT_NE(w->ResultLabel.Text().find("1 favori ajouté"), std::string::npos);

  // The file row asks for a file; a second file takes the first one's place.
  const auto file = home_.Root() / "export.html";
  testsupport::WriteText(file,
                         "<DL><p><DT><H3>Lu</H3><DL><p>"
                         "<DT><A HREF=\"https://file.test/\">Fichier</A>"
                         "<DT><A HREF=\"https://chrome.test/\">Chrome</A></DL><p></DL>");
  platform::dialogs::testing::SetChooseFileHook([&] { return std::optional<std::string>(file.string()); });
  // Row 1 is the file row while Sources holds one profile. The chosen file then becomes source 1
  // and pushes the file row to 2, which is why the next call passes 2.
  w->ImportRow(1);
  w->ImportRow(2);
  ASSERT_EQ(w->Sources.size(), 2u);
  EXPECT_EQ(w->Sources[1].Kind, "html");
  EXPECT_EQ(w->SourceList.RowCount(), 3);
  // The file's chrome.test link is already a favorite and is not added again; the folder Lu takes
  // an entry of its own.
  EXPECT_EQ(Settings::FavTitles, (std::vector<std::string>{"Chrome", "Lu", "Fichier"}));
  EXPECT_EQ(w->ResultLabel.Text(), "Aucune nouvelle donnée à importer.");

  // An empty optional stands for a cancelled dialog: the earlier file keeps its place.
  platform::dialogs::testing::SetChooseFileHook([] { return std::optional<std::string>(); });
  w->ImportRow(2);
  EXPECT_EQ(w->Sources.size(), 2u);
}

TEST_F(ImportExportWindowTest, ExportCountsAtOnceAndWritesWhereChosen) {
  // The three lists run in parallel. An empty URL marks a folder, so entry 0 is the folder and
  // entry 1 lies in it: two favorites, one folder.
  Settings::FavTitles = {"Dossier", "Un", "Deux"};
  Settings::FavURLs = {"", "https://un.test/", "https://deux.test/"};
  Settings::FavFolders = {"", "Dossier", ""};
  ExportWindow* w = ExportWindow::MakeAndShow();
  EXPECT_EQ(w->CountsLabel.Text(), "2 favoris · 1 dossier · 0 page d'historique");

  std::string suggested;
  const auto path = home_.Root() / "out.html";
  platform::dialogs::testing::SetChooseSaveHook([&](const std::string& name) {
    suggested = name;
    return std::optional<std::string>(path.string());
  });
  ASSERT_TRUE(w->ExportFavorites());
  EXPECT_EQ(suggested, "Favoris Dorv Web.html");
  EXPECT_NE(testsupport::ReadText(path).find("<DT><A HREF=\"https://un.test/\">Un</A>"), std::string::npos);
  EXPECT_EQ(w->ResultLabel.Text(), "Exportation terminée\nFichier : out.html");

  platform::dialogs::testing::SetChooseSaveHook([&](const std::string&) {
    // The parent folders do not exist, so the write fails.
    return std::optional<std::string>((home_.Root() / "no/such/x.html").string());
  });
  EXPECT_FALSE(w->ExportFavorites());
  EXPECT_EQ(w->ResultLabel.Text().rfind("Exportation impossible\n", 0), 0u);
}

}  // namespace

// The import and export wizards' windows on a display: opened as the
// commands open them, clicked through their pages as the pointer would, with
// pictures of every page in both looks left in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/history_store.h"
#include "core/loc.h"
#include "core/settings_language.h"
#include "favorites/favorites_store.h"
#include "importexport_ui/export_window.h"
#include "importexport_ui/import_window.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "platform/file_manager.h"
#include "platform/loop.h"
#include "platform/snapshot.h"
#include "support/colours.h"
#include "support/display.h"
#include "support/look_pictures.h"
#include "support/profile_stores.h"
#include "theme/theme.h"

namespace {

namespace fs = std::filesystem;

class ImportExportWindowsTest : public testsupport::DisplayTest {
 protected:
  // A screen of its own: the pictures are read back from it.
  ImportExportWindowsTest() : DisplayTest("800x700x24") {}
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    platform::dialogs::testing::SetChooseSaveHook([this](const std::string&) { return save_; });
    platform::testing::SetShowFileHook([this](const fs::path& file) { shown_.push_back(file.string()); });
  }
  void TearDown() override {
    for (platform::Window* w : platform::OpenWindows()) w->Close();
    clock_.Advance(20);
    platform::DrainPendingEvents();
    platform::dialogs::testing::SetChooseSaveHook(nullptr);
    platform::testing::SetShowFileHook(nullptr);
    platform::SetAppLook(platform::AppLook::Light);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
  // Frames pass (and readings come back) until done holds.
  bool Frames(const std::function<bool()>& done) { return testsupport::FramesUntil(clock_, done); }
  // Frames pass until the page has slid in, then the window shows the colour at a point of its page.
  bool Shows(platform::Window& w, int x, int y, int red, int green, int blue) {
    for (int i = 0; i < 30; ++i) clock_.Advance(16);
    return WaitUntil([&] {
      const platform::Color c = platform::SnapshotContent(w).PixelAt(x, y);
      return testsupport::Near(c, platform::Color::RGB(red, green, blue), 2);
    });
  }
  // A click on the stage as the pointer gives it, once the window has
  // painted the page that puts id under the point.
  template <class Window>
  void Click(Window& w, int x, int y, int id) {
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(16);
      return w.Card().HitAt(x, y) == id;
    })) << id;
    w.Card().Stage_MouseDown(x, y);
    w.Card().Stage_MouseUp(x, y);
  }
  // Pictures of the page once it has slid in and the window has painted it, in each look; every
  // text of the dark one stands out of what lies behind it.
  template <class Window>
  void Pictures(Window& w, const std::string& name) {
    std::vector<testsupport::ShownText> texts;
    EXPECT_TRUE(testsupport::StagePictures(w, clock_, name, &texts));
    testsupport::ExpectTextsRead(texts, name, 2u);
  }

  testsupport::VirtualClock clock_;
  std::optional<std::string> save_;
  std::vector<std::string> shown_;
};

TEST_F(ImportExportWindowsTest, TheImportWizardWalksItsPagesOnAProfile) {
  testsupport::WriteText(home_.Home() / ".config/chromium/Default/Bookmarks",
                         R"({"roots": {"bookmark_bar": {"children": [
                           {"type": "url", "name": "Chrome", "url": "https://chrome.test/"}]}}})");
  ImportWindow* w = ImportWindow::MakeAndShow(testsupport::Favs());
  ASSERT_TRUE(WaitUntil([&] { return w->IsVisible(); }));
  EXPECT_EQ(w->Title(), "Importer depuis un autre navigateur");
  BrowserImportWizard& card = w->Card();
  ASSERT_EQ(card.Sources.size(), 1u);
  ASSERT_TRUE(Shows(*w, 55, 92, 10, 100, 216));  // the emblem's disc
  Pictures(*w, "import_0_sources");

  Click(*w, 200, 184, BrowserImportWizard::kFirstRow);  // the profile's row
  EXPECT_EQ(card.SelIdx, 0);
  Click(*w, 454, 505, 2);  // "Continuer"
  ASSERT_EQ(card.StepNo, BrowserImportWizard::kChoicesPage);
  Pictures(*w, "import_1_choices");

  Click(*w, 454, 505, 2);  // "Importer"
  ASSERT_EQ(card.StepNo, CardKit::kProgressPage);
  ASSERT_TRUE(Frames([&] { return card.TaskState[0] == CardKit::kDone; }));
  Pictures(*w, "import_2_progress");

  ASSERT_TRUE(Frames([&] { return card.StepNo == CardKit::kDonePage; }));
  EXPECT_EQ(testsupport::Favs().URLs(), (std::vector<std::string>{"https://chrome.test/"}));
  EXPECT_EQ(card.ResultLines(), (std::vector<std::string>{"1 favori ajouté"}));
  Pictures(*w, "import_3_result");

  // The refusal page, as a profile this user may not read leaves it.
  card.RefusedFile = (home_.Home() / ".config/chromium/Default/History").string();
  card.ErrKind = "denied";
  card.GoStep(BrowserImportWizard::kRefusedPage);
  ASSERT_TRUE(Shows(*w, 280, 185, 255, 159, 10));  // the orange disc
  Pictures(*w, "import_4_refused");

  // The colours follow the look.
  Theme::testing::SetMix(1);
  EXPECT_GT(card.Ink(29, 29, 31, 1).Red(), 200);
  Theme::testing::SetMix(0);
  Click(*w, 63, 505, BrowserImportWizard::kBack);  // "Retour"
  EXPECT_EQ(card.StepNo, BrowserImportWizard::kSourcesPage);
  Click(*w, 531, 27, BrowserImportWizard::kClose);  // the close button
  ASSERT_TRUE(WaitUntil([&] { return platform::OpenWindows().empty(); }));
}

TEST_F(ImportExportWindowsTest, TheExportWizardWritesATableAndShowsIt) {
  testsupport::Favs().SetRows({"Outils", "Un", "Deux"}, {"", "https://un.test/", "https://deux.test/"}, {"", "Outils", ""});
  Settings::History().EditURLs() = {"https://vu.test/"};
  Settings::History().EditTitles() = {"Vu"};
  ExportWindow* w = ExportWindow::MakeAndShow(testsupport::Favs());
  ASSERT_TRUE(WaitUntil([&] { return w->IsVisible(); }));
  EXPECT_EQ(w->Title(), "Exporter vos données");
  ExportWizard& card = w->Card();
  ASSERT_TRUE(Shows(*w, 55, 92, 10, 100, 216));
  Pictures(*w, "export_0_format");

  Click(*w, 200, 246, ExportWizard::kFirstFormat + ExportWizard::kCSV);  // the CSV card
  EXPECT_EQ(card.FormatIdx, ExportWizard::kCSV);
  Click(*w, 454, 505, 2);  // "Continuer"
  ASSERT_EQ(card.StepNo, ExportWizard::kContentPage);
  Pictures(*w, "export_1_content");

  const fs::path out = home_.Root() / "export.csv";
  save_ = out.string();
  Click(*w, 454, 505, 2);  // "Exporter…"
  ASSERT_EQ(card.StepNo, CardKit::kProgressPage);
  ASSERT_TRUE(Frames([&] { return card.TaskState[1] == CardKit::kDone; }));
  Pictures(*w, "export_2_progress");
  ASSERT_TRUE(Frames([&] { return card.StepNo == CardKit::kDonePage; }));
  EXPECT_EQ(testsupport::ReadText(out).rfind("\xEF\xBB\xBFType;Dossier;Titre;Adresse\r\n", 0), 0u);
  Pictures(*w, "export_3_done");
  Click(*w, 131, 505, ExportWizard::kReveal);  // "Afficher dans le gestionnaire de fichiers"
  EXPECT_EQ(shown_, (std::vector<std::string>{out.string()}));

  card.ErrText = "Permission non accordée";
  card.GoStep(CardKit::kFailurePage);
  ASSERT_TRUE(Shows(*w, 280, 185, 255, 159, 10));
  Pictures(*w, "export_4_failed");

  // The colours follow the look: the title reads light on the dark card.
  Theme::testing::SetMix(1);
  EXPECT_GT(card.Ink(29, 29, 31, 1).Red(), 200);
  Theme::testing::SetMix(0);
  EXPECT_TRUE(card.Card_KeyDown({"Escape", "", {}}));
  ASSERT_TRUE(WaitUntil([&] { return platform::OpenWindows().empty(); }));
}

}  // namespace

// The import wizard in English, walked with real clicks through the X
// server: every text any page paints is English, an import that reads
// nothing ends on its failure, and pictures of each page in both looks are
// left in the build folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings_language.h"
#include "favorites/favorites_store.h"
#include "importexport_ui/import_window.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/pointer_input.h"
#include "support/display.h"
#include "support/look_pictures.h"
#include "support/profile_stores.h"

namespace {

namespace fs = std::filesystem;

// Texts that read as French: its accented letters, its quotation marks, or
// one of its common words standing alone.
bool LooksFrench(const std::string& text) {
  static const std::regex words(
      "(^|[^A-Za-z])(de|des|du|le|la|les|et|votre|vos|aucun|aucune|dossiers?|favoris?|fichier|historique|profil|"
      "importer|importation|lecture|ajout|retour|continuer|terminer|choisir|navigateur)([^A-Za-z]|$)",
      std::regex::icase);
  for (const char* mark : {"é", "è", "ê", "à", "â", "ç", "ù", "û", "ô", "î", "œ", "«", "»"})
    if (text.find(mark) != std::string::npos) return true;
  return std::regex_search(text, words);
}

class ImportWizardInputTest : public testsupport::DisplayTest {
 protected:
  ImportWizardInputTest() : DisplayTest("800x700x24") {}
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    testsupport::Favs().Clear();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "en";
    platform::dialogs::testing::SetChooseFileHook([this] { return choose_; });
    platform::testing::SetDrawTextHook([this](std::string_view text) { drawn_.insert(std::string(text)); });
  }
  void TearDown() override {
    platform::testing::SetDrawTextHook(nullptr);
    for (platform::Window* w : platform::OpenWindows()) w->Close();
    clock_.Advance(20);
    platform::DrainPendingEvents();
    platform::dialogs::testing::SetChooseFileHook(nullptr);
    platform::SetAppLook(platform::AppLook::Light);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
  // Frames pass (and readings come back) until done holds.
  bool Frames(const std::function<bool()>& done) { return testsupport::FramesUntil(clock_, done); }
  // A real click at (x, y) of the stage, once the page there shows id; then
  // frames pass until the card has acted.
  void Click(ImportWindow& w, int x, int y, int id, const std::function<bool()>& acted) {
    ASSERT_TRUE(Frames([&] { return w.Card().HitAt(x, y) == id && testinput::OnScreen(w.Stage); })) << id;
    ASSERT_TRUE(testinput::ClickAt(w.Stage, x, y));
    ASSERT_TRUE(Frames(acted)) << id;
  }
  // Pictures of the page once it has slid in, in each look; every text of the dark one stands out of
  // what lies behind it.
  void Pictures(ImportWindow& w, const std::string& name) {
    std::vector<testsupport::ShownText> texts;
    EXPECT_TRUE(testsupport::StagePictures(w, clock_, name, &texts));
    testsupport::ExpectTextsRead(texts, name, 2u);
  }
  ImportWindow* Open() {
    ImportWindow* w = ImportWindow::MakeAndShow(testsupport::Favs());
    EXPECT_TRUE(WaitUntil([&] { return w->IsVisible(); }));
    return w;
  }

  testsupport::VirtualClock clock_;
  std::optional<std::string> choose_;
  std::set<std::string> drawn_;
};

void MakeHistory(const fs::path& file) {
  fs::create_directories(file.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE urls (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,"
                         " last_visit_time INTEGER NOT NULL);"
                         "INSERT INTO urls (url, title, last_visit_time) VALUES ('https://seen.test/', 'Seen', 5);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(ImportWizardInputTest, EveryPageSpeaksEnglishUnderRealClicks) {
  const fs::path chromium = home_.Home() / ".config/chromium/Default";
  testsupport::WriteText(chromium / "Bookmarks", R"({"roots": {"bookmark_bar": {"children": [
      {"type": "url", "name": "Top", "url": "https://top.test/"},
      {"type": "folder", "name": "Tools", "children": [
        {"type": "url", "name": "Inside", "url": "https://inside.test/"}]}]},
      "other": {"children": [{"type": "url", "name": "Loose", "url": "https://loose.test/"}]}}})");
  MakeHistory(chromium / "History");
  // A Firefox profile whose database was cut short.
  const fs::path firefox = home_.Home() / ".mozilla/firefox/x1.default-esr";
  fs::create_directories(firefox);
  fs::copy_file(fs::path(DORV_SOURCE_DIR) / "../tests/importexport/fixtures/cut_places.sqlite",
                firefox / "places.sqlite");

  ImportWindow* w = Open();
  EXPECT_EQ(w->Title(), "Import from another browser");
  BrowserImportWizard& card = w->Card();
  ASSERT_EQ(card.Sources.size(), 2u);
  Pictures(*w, "import_en_0_sources");
  Click(*w, 200, 184, BrowserImportWizard::kFirstRow, [&] { return card.SelIdx == 0; });
  Click(*w, 454, 505, BrowserImportWizard::kMain, [&] { return card.StepNo == BrowserImportWizard::kChoicesPage; });
  Pictures(*w, "import_en_1_choices");
  Click(*w, 454, 505, BrowserImportWizard::kMain, [&] { return card.StepNo == CardKit::kProgressPage; });
  ASSERT_TRUE(Frames([&] { return card.TaskState[0] == CardKit::kDone; }));
  Pictures(*w, "import_en_2_progress");
  ASSERT_TRUE(Frames([&] { return card.StepNo == CardKit::kDonePage; }));
  EXPECT_EQ(card.TaskState, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(card.ResultTitle(), "Import complete");
  EXPECT_EQ(testsupport::Favs().Folders(), (std::vector<std::string>{"", "", "", "Tools", "Other bookmarks"}));
  Pictures(*w, "import_en_3_result");
  Click(*w, 454, 505, BrowserImportWizard::kMain, [] { return platform::OpenWindows().empty(); });

  // The damaged profile: both readings fail, and the result says why.
  w = Open();
  BrowserImportWizard& second = w->Card();
  Click(*w, 200, 246, BrowserImportWizard::kFirstRow + 1, [&] { return second.SelIdx == 1; });
  Click(*w, 454, 505, BrowserImportWizard::kMain, [&] { return second.StepNo == BrowserImportWizard::kChoicesPage; });
  Click(*w, 454, 505, BrowserImportWizard::kMain, [&] { return second.StepNo == CardKit::kProgressPage; });
  ASSERT_TRUE(Frames([&] { return second.StepNo == CardKit::kDonePage; }));
  EXPECT_EQ(second.TaskState, (std::vector<int>{3, 3, 2}));
  EXPECT_EQ(second.ResultTitle(), "Import failed");
  EXPECT_EQ(second.DetailLines(),
            (std::vector<std::string>{"Bookmarks: Could not read places.sqlite: database disk image is malformed",
                                      "History: Could not read places.sqlite: database disk image is malformed"}));
  Pictures(*w, "import_en_3_failed");

  // The page of a profile this user may not read, then back and a bookmark file instead.
  second.RefusedFile = (firefox / "places.sqlite").string();
  second.ErrKind = "denied";
  second.GoStep(BrowserImportWizard::kRefusedPage);
  Pictures(*w, "import_en_4_refused");
  Click(*w, 63, 505, BrowserImportWizard::kBack, [&] { return second.StepNo == BrowserImportWizard::kSourcesPage; });
  choose_ = (fs::path(DORV_SOURCE_DIR) / "../tests/importexport/fixtures/utf16le_bookmarks.html").string();
  Click(*w, 200, 308, BrowserImportWizard::kFirstRow + 2,
        [&] { return second.StepNo == BrowserImportWizard::kChoicesPage; });
  Pictures(*w, "import_en_1_file");
  Click(*w, 531, 27, BrowserImportWizard::kClose, [] { return platform::OpenWindows().empty(); });

  // What every page painted, the pictures' looks included.
  std::vector<std::string> french;
  for (const std::string& text : drawn_)
    if (LooksFrench(text)) french.push_back(text);
  EXPECT_TRUE(french.empty()) << ::testing::PrintToString(french);
  for (const char* seen : {"Import from another browser", "What do you want to import?", "Import complete",
                           "Import failed", "Profile “default-esr”", "From HTML file"})
    EXPECT_EQ(drawn_.count(seen), 1u) << seen << " in " << ::testing::PrintToString(drawn_);
}

}  // namespace

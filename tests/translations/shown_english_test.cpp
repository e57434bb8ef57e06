// What the user sees in English: the painted suggestion card and the password
// import wizard's pages show no French source text, neither one the tables
// would translate nor one they lack (the own pages' texts: page_texts_test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "addressbar/omnibox.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "favorites/favorites_store.h"
#include "passwords/import_wizard.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "support/profile_stores.h"
#include "support/waits.h"
#include "tab/page_index.h"
#include "translations/shown_texts.h"
#include "translations/table_data.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;
using shown_texts::FrenchIn;
using shown_texts::FrenchPieces;

// The draw hook collects each text painted into drawn_, and ExpectEnglish holds it against
// pieces_, so a test only has to bring a card or page into the wanted state and paint it.
class ShownEnglishTest : public testsupport::VaultFakesFixture {
 protected:
  void SetUp() override {
    VaultFakesFixture::SetUp();
    Loc::testing::Reset();
    Settings::Language().AppLanguage = "en";
    // The pieces come from the "en" tables by name, whatever the language in use, and one list
    // serves the whole test.
    pieces_ = FrenchPieces();
    // The view is copied into a string because drawn_ is read after the painting is over. The hook
    // holds this, so it must be gone before the fixture is.
    platform::testing::SetDrawTextHook([this](std::string_view text) { drawn_.emplace_back(text); });
  }
  // Hooks, favourites and language are shared by the whole process and would leak into the next
  // test; the base fixture goes last, as it was set up first.
  void TearDown() override {
    platform::testing::SetDrawTextHook(nullptr);
    platform::dialogs::testing::SetChooseFileHook(nullptr);
    Omnibox::testing::Reset();
    PageIndex::testing::Reset();
    testsupport::Favs().Clear();
    Loc::testing::Reset();
    VaultFakesFixture::TearDown();
  }
  // The texts drawn by paint, each checked.
  void ExpectEnglish(const std::string& what, const std::function<void(platform::Graphics&)>& paint) {
    // Texts left from an earlier page would let the emptiness check below pass for a page that
    // draws nothing.
    drawn_.clear();
    platform::Picture picture(ImportWizard::kWidth, ImportWizard::kHeight);
    picture.Paint([&](platform::Graphics& g) {
      g.SetColor(platform::Color::Hex(0xF4F4F6));
      g.FillRect(0, 0, ImportWizard::kWidth, ImportWizard::kHeight);
      paint(g);
    });
    // A picture to look at when DORV_SHOTS names a folder.
    if (const char* folder = std::getenv("DORV_SHOTS"))
      std::ofstream(std::string(folder) + "/english-" + what + ".png", std::ios::binary) << picture.EncodePNG();
    EXPECT_FALSE(drawn_.empty()) << what;
    // FrenchIn returns the offending part, so a failure shows it: "Nom : Bob" gives "m : " for its
    // space before the colon, even when no piece matches.
    for (const std::string& text : drawn_) EXPECT_EQ(FrenchIn(text, pieces_), "") << what << ": \"" << text << "\"";
  }
  // Chooses path from the wizard's intro or failure page and waits for its read.
  void Pick(ImportWizard& w, const fs::path& path) {
    // The path is captured by value because the hook stays set after Pick returns, until the next
    // Pick or TearDown.
    platform::dialogs::testing::SetChooseFileHook([path] { return std::optional<std::string>(path.string()); });
    w.Act(ImportWizard::kMain);
    ASSERT_TRUE(platform::RunLoopUntil([&] { return !w.Reading; }, testsupport::kWaitMs));
  }

  std::vector<std::string> pieces_;
  std::vector<std::string> drawn_;
};

TEST_F(ShownEnglishTest, TheSuggestionCardInEnglish) {
  testsupport::Favs().SetRows({"Red shoes shop"}, {"https://red.test/shoes"}, {""});
  const auto two_hours_ago = static_cast<long long>(platform::WallSeconds()) - 7200;
  testsupport::WriteText(Settings::DataFolder() / "pages.txt",
                         "Red boots\t" + std::to_string(two_hours_ago) + " 3 https://red.test/boots\n");
  PageIndex::testing::Reset();
  Omnibox::RequestIcon = [](const std::string&) {};
  Omnibox::Model card(testsupport::Favs());
  card.Typed = "red";
  card.BuildRows("red");
  // Only two entries above contain "red", so three rows ask for more than one row for each.
  ASSERT_GE(card.RowCount(), 3);
  ExpectEnglish("suggestion card", [&card](platform::Graphics& g) { card.Draw(g, 0, 0, 520, 400); });
}

TEST_F(ShownEnglishTest, ThePasswordImportWizardInEnglish) {
  ImportWizard wizard;
  ExpectEnglish("intro", [&](platform::Graphics& g) { wizard.DrawPage(g, ImportWizard::kIntroPage, 0, 1); });
  const fs::path csv = home_.Root() / "logins.csv";
  // Names drawn from this file are checked like the labels, so they must hold no French.
  testsupport::WriteText(csv, "name,url,username,password\nMail,https://mail.test,bob,pw2\n"
                              "Bank,https://bank.test,alice,pw1\n");
  Pick(wizard, csv);
  ExpectEnglish("ready", [&](platform::Graphics& g) { wizard.DrawPage(g, ImportWizard::kReadyPage, 0, 1); });
  ImportWizard failing;
  // Nothing writes this file, so the chosen path leads to a failed read. A fresh wizard keeps the
  // first one's result out of it.
  Pick(failing, home_.Root() / "missing.csv");
  ASSERT_FALSE(failing.ErrText.empty());
  ExpectEnglish("failure", [&](platform::Graphics& g) { failing.DrawPage(g, CardKit::kFailurePage, 0, 1); });
}

}  // namespace

// The password import wizard's window on a display: opened by the manager's
// import command, it reads the CSV file chosen through the chooser, shows its
// five pages (pictures of each in both looks are left in the build folder,
// the dark one's texts readable),
// imports into the vault and moves the file to the test home's trash.
#include "passwords/password_import_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/loc.h"
#include "core/settings_language.h"
#include "core/settings_sync.h"
#include "passwords/password_window.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/keychain.h"
#include "platform/loop.h"
#include "platform/snapshot.h"
#include "support/colours.h"
#include "support/display.h"
#include "support/look_pictures.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;

class PasswordImportWindowTest : public testsupport::DisplayTest {
 protected:
  // A screen of its own: the pictures are read back from it.
  PasswordImportWindowTest() : DisplayTest("800x700x24") {}
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    Settings::SyncChoices().SyncVault = false;
    platform::keychain::testing::UseMemory(true);
    platform::dialogs::testing::SetChooseFileHook([this] { return choose_; });
  }
  void TearDown() override {
    for (platform::Window* w : platform::OpenWindows()) w->Close();
    clock_.Advance(20);
    platform::DrainPendingEvents();
    platform::dialogs::testing::SetChooseFileHook(nullptr);
    platform::SetAppLook(platform::AppLook::Light);
    Vault::testing::Reset();
    platform::keychain::testing::UseMemory(false);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }

  PasswordImportWindow* OpenWizard() {
    PasswordWindow::OpenImport();
    PasswordImportWindow* found = nullptr;
    for (platform::Window* w : platform::OpenWindows())
      if (auto* wizard = dynamic_cast<PasswordImportWindow*>(w)) found = wizard;
    EXPECT_NE(found, nullptr);
    if (found) {
      EXPECT_TRUE(WaitUntil([&] { return found->IsVisible(); }));
    }
    return found;
  }
  // Frames pass until the page has slid in, then the window shows the colour at a point of its page.
  bool Shows(PasswordImportWindow& w, int x, int y, int red, int green, int blue) {
    for (int i = 0; i < 30; ++i) clock_.Advance(16);
    return WaitUntil([&] {
      const platform::Color c = platform::SnapshotContent(w).PixelAt(x, y);
      return testsupport::Near(c, platform::Color::RGB(red, green, blue), 2);
    });
  }
  // Both looks' pictures; every text of the dark one stands out of what lies behind it.
  void Pictures(PasswordImportWindow& w, const std::string& page) {
    std::vector<testsupport::ShownText> texts;
    ASSERT_TRUE(testsupport::LookPictures(w, clock_, "pw_import_" + page, nullptr, &texts));
    testsupport::ExpectTextsRead(texts, page, 3u);
  }
  // A click on the stage as the pointer gives it.
  static void Click(PasswordImportWindow& w, int x, int y) {
    w.Wizard().Stage_MouseDown(x, y);
    w.Wizard().Stage_MouseUp(x, y);
  }

  testsupport::VirtualClock clock_;
  testsupport::VaultStandIn vault_;
  std::optional<std::string> choose_;
};

TEST_F(PasswordImportWindowTest, ImportsTheChosenFileThroughItsPagesAndTrashesIt) {
  const fs::path csv = home_.Root() / "Passwords.csv";
  testsupport::WriteText(csv,
                         "Title,URL,Username,Password,Notes,OTPAuth\n"
                         "Alpha Bank,https://alpha.test,alice, a b ,,otpauth://totp/a?secret=GEZDGNBV\n"
                         "Beta Mail,https://beta.test,bob,pw2,note,\n"
                         ",https://www.gamma.test/login,carol,pw3,,\n"
                         "Delta,https://delta.test,dave,pw4,,\n");
  PasswordImportWindow* w = OpenWizard();
  ASSERT_NE(w, nullptr);
  ImportWizard& card = w->Wizard();
  EXPECT_EQ(w->Title(), "Importer des mots de passe");
  ASSERT_TRUE(Shows(*w, 68, 107, 10, 100, 216));  // the intro's key icon
  Pictures(*w, "0_intro");

  choose_ = csv.string();
  Click(*w, 419, 505);  // "Choisir le fichier CSV…"
  ASSERT_TRUE(WaitUntil([&] { return !card.Reading; }));  // read off the interface thread
  ASSERT_EQ(card.StepNo, ImportWizard::kReadyPage);
  ASSERT_TRUE(Shows(*w, 76, 205, 10, 100, 216));  // the summary's tile
  EXPECT_EQ(card.Logins->Total(), 4);
  EXPECT_EQ(card.Logins->SiteAt(2), "gamma.test");
  Pictures(*w, "1_ready");

  // The whole Trash row flips the switch.
  Click(*w, 200, 320);
  EXPECT_FALSE(card.WantTrash);
  Click(*w, 200, 320);
  EXPECT_TRUE(card.WantTrash);

  vault_.answers = {testsupport::VaultStandIn::kPassword};
  Click(*w, 454, 505);  // "Importer"
  ASSERT_EQ(card.StepNo, CardKit::kProgressPage);
  for (int i = 0; i < 70; ++i) clock_.Advance(16);  // the unlock row is done, the save row waits
  EXPECT_EQ(card.TaskState, (std::vector<int>{2, 0, 0}));
  ASSERT_TRUE(Shows(*w, 280, 170, 10, 100, 216));  // the ring's first dot
  Pictures(*w, "2_importing");

  for (int i = 0; i < 60; ++i) clock_.Advance(16);  // the save runs off the interface thread
  ASSERT_TRUE(WaitUntil([&] { return !card.Saving; }));
  for (int i = 0; i < 160; ++i) clock_.Advance(16);
  ASSERT_EQ(card.StepNo, CardKit::kDonePage);
  ASSERT_TRUE(Shows(*w, 280, 175, 48, 192, 85));  // the badge
  EXPECT_EQ(card.Counts, (std::vector<long long>{4, 0, 0, 1}));
  EXPECT_EQ(Vault::Count(), 4);
  EXPECT_FALSE(fs::exists(csv));
  EXPECT_TRUE(fs::exists(home_.DataHome() / "Trash/files/Passwords.csv"));
  EXPECT_TRUE(fs::exists(home_.DataHome() / "Trash/info/Passwords.csv.trashinfo"));
  Pictures(*w, "3_done");

  Click(*w, 454, 505);  // "Terminer"
  ASSERT_TRUE(WaitUntil([&] { return platform::OpenWindows().empty(); }));

  // A file without a password column ends on the failure page.
  const fs::path names = home_.Root() / "names.csv";
  testsupport::WriteText(names, "title,username\nAlpha,alice\n");
  PasswordImportWindow* again = OpenWizard();
  ASSERT_NE(again, nullptr);
  choose_ = names.string();
  ASSERT_TRUE(Shows(*again, 68, 107, 10, 100, 216));
  Click(*again, 419, 505);
  ASSERT_TRUE(WaitUntil([&] { return !again->Wizard().Reading; }));
  ASSERT_EQ(again->Wizard().StepNo, CardKit::kFailurePage);
  ASSERT_TRUE(Shows(*again, 280, 185, 255, 159, 10));  // the orange disc
  Pictures(*again, "4_failed");
  EXPECT_TRUE(fs::exists(names));
}

}  // namespace

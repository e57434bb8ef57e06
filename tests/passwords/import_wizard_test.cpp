// The password import wizard's steps without a window, on the virtual clock:
// the file chosen and read, the task rows with their times, the failures and
// retries, the Trash, and the logins wiped when the wizard closes.
#include "passwords/import_wizard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/loop.h"
#include "support/stand_in_window.h"
#include "support/waits.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;

// The wizard as its window runs it: a close ends in Closing.
class TestWizard : public ImportWizard {
 public:
  void CloseCard() override {
    ++closes;
    Closing();
  }
  int closes = 0;
};

class ImportWizardTest : public testsupport::VaultFakesFixture {
 protected:
  void SetUp() override {
    VaultFakesFixture::SetUp();
    platform::dialogs::testing::SetChooseFileHook([this] {
      ++asked_;
      return choose_;
    });
  }
  void TearDown() override {
    platform::dialogs::testing::SetChooseFileHook(nullptr);
    VaultFakesFixture::TearDown();
  }
  fs::path WriteCSV(const std::string& name, const std::string& text) {
    const fs::path path = home_.Root() / name;
    testsupport::WriteText(path, text);
    return path;
  }
  // Picks the file through the chooser from the intro or failure page, and
  // waits for its read off the interface thread to come back.
  void Pick(TestWizard& w, const fs::path& path) {
    choose_ = path.string();
    w.Act(ImportWizard::kMain);
    ASSERT_TRUE(platform::RunLoopUntil([&] { return !w.Reading; }, testsupport::kWaitMs));
  }
  // Waits for a save off the interface thread to come back.
  void Settle(const ImportWizard& w) {
    ASSERT_TRUE(platform::RunLoopUntil([&] { return !w.Saving; }, testsupport::kWaitMs));
  }
  // Runs the task to its end, the save included.
  void Finish(const ImportWizard& w) {
    clock_.Advance(3000);
    Settle(w);
    clock_.Advance(3000);
  }
  fs::path Trashed(const std::string& name) { return home_.DataHome() / "Trash" / "files" / name; }

  std::optional<std::string> choose_;
  int asked_ = 0;
};

const char* kTwoLogins =
    "Title,URL,Username,Password,OTPAuth\n"
    "Bank,https://bank.test,alice,  s3cret ,otpauth://totp/b?secret=GEZDGNBV\n"
    "Mail,https://mail.test,bob,pw2,\n";

TEST_F(ImportWizardTest, ImportsTheChosenFileAndMovesItToTheTrash) {
  const fs::path csv = WriteCSV("Mots de passe.csv", kTwoLogins);
  TestWizard w;
  w.Opening();
  EXPECT_TRUE(w.WantTrash);
  EXPECT_EQ(w.SwTrash, 1);
  Pick(w, csv);
  ASSERT_EQ(w.StepNo, ImportWizard::kReadyPage);
  EXPECT_EQ(w.Logins->Total(), 2);
  EXPECT_EQ(w.PickedFile, csv.string());
  EXPECT_EQ(w.FileName(), "Mots de passe.csv");

  // The switch flips at once and its knob follows frame by frame.
  w.Act(ImportWizard::kTrashSwitch);
  EXPECT_FALSE(w.WantTrash);
  clock_.Advance(160);
  EXPECT_LT(w.SwTrash, 0.05);
  w.Act(ImportWizard::kTrashSwitch);
  EXPECT_TRUE(w.WantTrash);

  answers_ = {kPassword};
  w.Act(ImportWizard::kMain);
  ASSERT_EQ(w.StepNo, CardKit::kProgressPage);
  EXPECT_EQ(w.TaskKind, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(w.TaskText, (std::vector<std::string>{"Déverrouillage du coffre", "Chiffrement et enregistrement",
                                                   "Nettoyage du fichier"}));
  // While the task runs only the close button acts.
  w.Act(ImportWizard::kBack);
  w.Act(ImportWizard::kMain);
  EXPECT_TRUE(w.Card_KeyDown({"Escape", "", {}}));
  EXPECT_EQ(w.closes, 0);
  EXPECT_EQ(w.StepNo, CardKit::kProgressPage);

  // Rows run 900 + 120 ms after the start, then 520 + 120 ms after each other.
  clock_.Advance(900);
  EXPECT_EQ(w.TaskState, (std::vector<int>{1, 0, 0}));
  clock_.Advance(120);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 0, 0}));
  EXPECT_TRUE(Vault::IsActive());
  EXPECT_NEAR(w.RingTo, 1.0 / 3, 1e-9);
  clock_.Advance(640);
  Settle(w);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 2, 0}));
  EXPECT_EQ(w.Counts, (std::vector<long long>{2, 0, 0, 1}));
  EXPECT_EQ(w.Logins->Total(), 0);  // saved: the plain-text logins go at once
  EXPECT_TRUE(fs::exists(csv));
  clock_.Advance(640);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 2, 2}));
  EXPECT_FALSE(fs::exists(csv));
  EXPECT_TRUE(fs::exists(Trashed("Mots de passe.csv")));
  EXPECT_EQ(w.TrashMsg,
            "Le fichier CSV a été placé dans la corbeille : videz-la pour l'effacer définitivement.");
  EXPECT_EQ(w.StepNo, CardKit::kProgressPage);
  clock_.Advance(649);
  EXPECT_EQ(w.StepNo, CardKit::kProgressPage);
  clock_.Advance(1);
  EXPECT_EQ(w.StepNo, CardKit::kDonePage);
  EXPECT_FALSE(w.Running);

  ASSERT_EQ(Vault::Count(), 2);
  const int bank = Vault::TitleAt(0) == "Bank" ? 0 : 1;
  EXPECT_EQ(Vault::PassAt(bank), "  s3cret ");  // the file's password, blanks and all
  EXPECT_EQ(Vault::OTPAt(bank), "otpauth://totp/b?secret=GEZDGNBV");

  // The manager opens from the frontmost browser window, then the wizard closes.
  testsupport::StandInWindow browser, app;
  app.app_id = "notes";
  MainWindows::Activated(&app);
  w.Act(ImportWizard::kOpenManager);
  EXPECT_EQ(app.calls, "");
  EXPECT_EQ(browser.calls, "passwords");
  EXPECT_EQ(w.closes, 1);
}

TEST_F(ImportWizardTest, FailuresLeadToTheFailurePageAndRetryWhereTheyCameFrom) {
  TestWizard w;
  w.Opening();
  choose_.reset();
  w.Act(ImportWizard::kMain);
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(w.StepNo, ImportWizard::kIntroPage);  // cancelled: nothing changes

  Pick(w, home_.Root() / "none.csv");
  ASSERT_EQ(w.StepNo, CardKit::kFailurePage);
  EXPECT_EQ(w.ErrText, "Lecture impossible : No such file or directory");
  EXPECT_FALSE(w.FailedAfterRead);

  // The retry of a failed read asks for a file again.
  Pick(w, WriteCSV("noms.csv", "title,username\nA,alice\n"));
  EXPECT_EQ(asked_, 3);
  EXPECT_EQ(w.ErrText,
            "Aucun identifiant trouvé. Le fichier doit être un CSV avec les colonnes Title, URL, Username et "
            "Password.");
  EXPECT_TRUE(w.PickedFile.empty());
  w.Act(ImportWizard::kBack);
  EXPECT_EQ(w.StepNo, ImportWizard::kIntroPage);

  const fs::path csv = WriteCSV("export.csv", kTwoLogins);
  Pick(w, csv);
  ASSERT_EQ(w.StepNo, ImportWizard::kReadyPage);
  w.Act(ImportWizard::kTrashSwitch);
  w.Act(ImportWizard::kMain);
  EXPECT_EQ(w.TaskKind, (std::vector<int>{1, 2}));
  clock_.Advance(1020);  // the unlock is cancelled: the logins stay for a retry
  EXPECT_EQ(w.TaskState, (std::vector<int>{3, 0}));
  ASSERT_EQ(w.StepNo, CardKit::kFailurePage);
  EXPECT_TRUE(w.FailedAfterRead);
  EXPECT_EQ(w.ErrText, Vault::ErrorText(Vault::Opened::kCancelled));
  EXPECT_EQ(w.Logins->Total(), 2);

  // The retry runs the task again without asking for the file.
  answers_ = {kPassword};
  w.Act(ImportWizard::kMain);
  EXPECT_EQ(asked_, 4);
  EXPECT_EQ(w.StepNo, CardKit::kProgressPage);
  clock_.Advance(1020);
  EXPECT_EQ(w.RingTo, 0.5);
  clock_.Advance(640);
  Settle(w);
  EXPECT_EQ(w.RingTo, 1.0);
  clock_.Advance(650);
  EXPECT_EQ(w.StepNo, CardKit::kDonePage);
  EXPECT_EQ(w.Counts, (std::vector<long long>{2, 0, 0, 1}));
  EXPECT_TRUE(w.TrashMsg.empty());
  EXPECT_TRUE(fs::exists(csv));  // the switch was off

  // The same file again: both logins are already there.
  w.Act(ImportWizard::kBack);  // no back on the done page
  EXPECT_EQ(w.StepNo, CardKit::kDonePage);
  w.Act(ImportWizard::kMain);
  EXPECT_EQ(w.closes, 1);
}

TEST_F(ImportWizardTest, EachWizardHoldsItsOwnLoginsAndClosingWipesThem) {
  TestWizard first, second;
  first.Opening();
  second.Opening();
  Pick(first, WriteCSV("a.csv", kTwoLogins));
  Pick(second, WriteCSV("b.csv", "username,password\ncarol,p3\n"));
  EXPECT_EQ(first.Logins->Total(), 2);
  EXPECT_EQ(second.Logins->Total(), 1);

  // The second closes while its import runs: no further row, its logins gone.
  answers_ = {kPassword};
  second.Act(ImportWizard::kMain);
  clock_.Advance(900);
  EXPECT_EQ(second.TaskState, (std::vector<int>{1, 0, 0}));
  second.Act(ImportWizard::kClose);
  EXPECT_EQ(second.closes, 1);
  EXPECT_EQ(second.Logins->Total(), 0);
  EXPECT_TRUE(second.Logins->pPass.empty());
  clock_.Advance(3000);
  EXPECT_EQ(second.TaskState, (std::vector<int>{1, 0, 0}));
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_TRUE(fs::exists(home_.Root() / "b.csv"));

  // The first one still imports its own.
  EXPECT_EQ(first.Logins->Total(), 2);
  first.Act(ImportWizard::kMain);
  Finish(first);
  EXPECT_EQ(first.StepNo, CardKit::kDonePage);
  EXPECT_EQ(first.Counts, (std::vector<long long>{2, 0, 0, 1}));
}

TEST_F(ImportWizardTest, AFailedImportOrSaveKeepsTheLoginsForARetry) {
  TestWizard w;
  w.Opening();
  Pick(w, WriteCSV("export.csv", kTwoLogins));
  w.WantTrash = false;

  // The vault locks between the unlock and the import: no counts come back.
  answers_ = {kPassword};
  w.Act(ImportWizard::kMain);
  clock_.Advance(1020);
  Vault::Lock();
  clock_.Advance(640);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 3}));
  ASSERT_EQ(w.StepNo, CardKit::kFailurePage);
  EXPECT_EQ(w.ErrText, "L'importation a échoué.");
  EXPECT_EQ(w.Logins->Total(), 2);

  // The vault file cannot be written: a folder stands in its place.
  answers_ = {kPassword};
  w.Act(ImportWizard::kMain);
  clock_.Advance(1020);
  fs::remove(LocalFile());
  fs::create_directory(LocalFile());
  clock_.Advance(640);
  Settle(w);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 3}));
  ASSERT_EQ(w.StepNo, CardKit::kFailurePage);
  EXPECT_EQ(w.ErrText, "Le coffre n'a pas pu être enregistré sur le disque.");
  EXPECT_EQ(w.Logins->Total(), 2);

  fs::remove(LocalFile());
  w.Act(ImportWizard::kMain);
  Finish(w);
  EXPECT_EQ(w.StepNo, CardKit::kDonePage);
  ASSERT_EQ(w.Counts.size(), 4u);
  EXPECT_EQ(w.Counts[3], 1);
  EXPECT_EQ(w.Logins->Total(), 0);
}

TEST_F(ImportWizardTest, AnImportThatTheVaultFileCouldNotHoldIsRefusedAndSaysWhy) {
  TestWizard w;
  w.Opening();
  const fs::path csv = WriteCSV("export.csv", kTwoLogins);
  Pick(w, csv);
  Vault::testing::SetMaxFileSize(100);  // bytes: less than any vault
  answers_ = {kPassword};
  w.Act(ImportWizard::kMain);
  Finish(w);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 3, 0}));
  ASSERT_EQ(w.StepNo, CardKit::kFailurePage);
  EXPECT_EQ(w.ErrText, "Le coffre dépasserait sa taille maximale (0 Mo) : rien n'a été enregistré ni modifié.");
  EXPECT_EQ(Vault::Count(), 0);
  EXPECT_FALSE(fs::exists(LocalFile()));
  // The file and its logins stay for another try.
  EXPECT_TRUE(fs::exists(csv));
  EXPECT_EQ(w.Logins->Total(), 2);
}

TEST_F(ImportWizardTest, AWindows1252ExportKeepsItsPasswordsAndAnUnreadableFileIsRefused) {
  TestWizard w;
  w.Opening();
  Pick(w, WriteCSV("broken.csv", "url,username,password\r\nhttps://a.test,bob,p\xE4ss\r\nhttps://b.test,ann,x\x8Fy\r\n"));
  ASSERT_EQ(w.StepNo, CardKit::kFailurePage);
  EXPECT_EQ(w.ErrText,
            "Lecture impossible : Ce fichier n'est ni en UTF-8, ni en UTF-16, ni en Windows-1252 : caractère "
            "illisible à la ligne 3.");
  EXPECT_FALSE(w.FailedAfterRead);
  EXPECT_EQ(w.Logins->Total(), 0);
  EXPECT_TRUE(w.PickedFile.empty());

  Pick(w, WriteCSV("latin.csv", "url,username,password\nhttps://a.test,bob,p\xE4ssw\xF6rd \x80\n"));
  ASSERT_EQ(w.StepNo, ImportWizard::kReadyPage);
  EXPECT_TRUE(w.OffersTrash());
  answers_ = {kPassword};
  w.Act(ImportWizard::kMain);
  Finish(w);
  ASSERT_EQ(w.StepNo, CardKit::kDonePage);
  ASSERT_EQ(Vault::Count(), 1);
  EXPECT_EQ(Vault::PassAt(0), "p\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC");
}

TEST_F(ImportWizardTest, AFileWhoseRowsAreNotImportedAsWrittenIsNotOfferedToTheTrash) {
  const fs::path csv = WriteCSV("export.csv", "title,username,password\nBank,alice,p,w\nNote only,,\n");
  TestWizard w;
  w.Opening();
  Pick(w, csv);
  ASSERT_EQ(w.StepNo, ImportWizard::kReadyPage);
  EXPECT_FALSE(w.OffersTrash());
  w.Act(ImportWizard::kTrashSwitch);  // no switch to flip
  EXPECT_TRUE(w.WantTrash);
  answers_ = {kPassword};
  w.Act(ImportWizard::kMain);
  EXPECT_EQ(w.TaskKind, (std::vector<int>{1, 2}));
  Finish(w);
  ASSERT_EQ(w.StepNo, CardKit::kDonePage);
  EXPECT_TRUE(w.TrashMsg.empty());
  EXPECT_TRUE(fs::exists(csv));
}

TEST_F(ImportWizardTest, TheFileIsReadOffTheInterfaceThreadAndAClosedWizardDropsIt) {
  TestWizard w;
  w.Opening();
  choose_ = WriteCSV("export.csv", kTwoLogins).string();
  w.Act(ImportWizard::kMain);
  EXPECT_TRUE(w.Reading);  // the loop gets the outcome later
  EXPECT_EQ(w.StepNo, ImportWizard::kIntroPage);
  w.Act(ImportWizard::kMain);  // the buttons wait for it
  EXPECT_EQ(asked_, 1);
  ASSERT_TRUE(platform::RunLoopUntil([&] { return !w.Reading; }, testsupport::kWaitMs));
  EXPECT_EQ(w.StepNo, ImportWizard::kReadyPage);
  EXPECT_EQ(w.Logins->Total(), 2);

  // Closed while its file is read: the logins read are never held.
  TestWizard closing;
  closing.Opening();
  closing.Act(ImportWizard::kMain);
  ASSERT_TRUE(closing.Reading);
  closing.Act(ImportWizard::kClose);
  ASSERT_TRUE(platform::RunLoopUntil([&] { return !closing.Reading; }, testsupport::kWaitMs));
  EXPECT_EQ(closing.Logins->Total(), 0);
  EXPECT_EQ(closing.StepNo, ImportWizard::kIntroPage);
}

TEST_F(ImportWizardTest, AFileBeyondTheBoundsIsRefusedAtItsLine) {
  std::string rows = "username,password\n";
  for (std::size_t i = 0; i <= PwImport::kMaxRows; ++i) rows += "u" + std::to_string(i) + ",p\n";
  TestWizard w;
  w.Opening();
  Pick(w, WriteCSV("many.csv", rows));
  ASSERT_EQ(w.StepNo, CardKit::kFailurePage);
  EXPECT_EQ(w.ErrText,
            "Lecture impossible : Ce fichier dépasse les limites d'un export d'identifiants (100 000 lignes, "
            "64 Ko par valeur) à la ligne 100002.");
  EXPECT_EQ(w.Logins->Total(), 0);
}

TEST(ImportWizardName, LongFileNamesAreCutAfterFortyOneCharacters) {
  ImportWizard w;
  const std::string name44 = "é" + std::string(39, 'n') + ".csv";  // 44 characters, 45 bytes
  w.PickedFile = "/tmp/" + name44;
  EXPECT_EQ(w.FileName(), name44);
  w.PickedFile = "/tmp/x" + name44;
  EXPECT_EQ(w.FileName(), "xé" + std::string(39, 'n') + "…");
  w.PickedFile.clear();
  EXPECT_EQ(w.FileName(), "");
}

}  // namespace

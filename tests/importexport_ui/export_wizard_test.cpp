// The export wizard's steps without a window, on the virtual clock: the
// pages and their actions, the names the save dialog proposes, the task's
// times, a failed write and its retry from a fresh step list, and the
// written file shown in the file manager.
#include "importexport_ui/export_wizard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/history_store.h"
#include "core/settings_language.h"
#include "favorites/favorites_store.h"
#include "platform/dialogs.h"
#include "platform/file_manager.h"
#include "support/french_test.h"
#include "support/profile_stores.h"
#include "support/virtual_clock.h"

namespace {

namespace fs = std::filesystem;

// Runs the export wizard without a window. CloseCard counts the calls and still runs Closing(),
// which is all that AWizardClosedBeforeTheWriteWritesNothing has to stop a pending write.
class TestWizard : public ExportWizard {
 public:
  TestWizard() : ExportWizard(testsupport::Favs()) {}
  void CloseCard() override {
    ++closes;
    Closing();
  }
  int closes = 0;
};

// Gives each test two favorites, one folder and one visited page, and puts hooks in place of the
// save dialog and the file manager so that no test opens either.
class ExportWizardTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    // The three lists run in parallel: title, address, parent folder. A row with an empty address
    // is a folder, so this gives FavN 2 and FolderN 1, with "Un" inside "Outils".
    testsupport::Favs().SetRows({"Outils", "Un", "Deux"}, {"", "https://un.test/", "https://deux.test/"}, {"", "Outils", ""});
    Settings::History().EditURLs() = {"https://vu.test/"};
    Settings::History().EditTitles() = {"Vu"};
    // The proposed name is recorded before the answer is looked up, so a cancelled dialog counts
    // as asked too. Answers are used up front first; once the list is empty the dialog answers
    // nullopt, which is a cancel.
    platform::dialogs::testing::SetChooseSaveHook([this](const std::string& name) {
      suggested_.push_back(name);
      std::optional<std::string> answer = answers_.empty() ? std::nullopt : answers_.front();
      if (!answers_.empty()) answers_.erase(answers_.begin());
      return answer;
    });
    platform::testing::SetShowFileHook([this](const fs::path& file) { shown_.push_back(file.string()); });
  }
  // Both hooks capture this fixture, so they must be taken out before it goes; a hook left behind
  // would write into a destroyed object.
  void TearDown() override {
    platform::dialogs::testing::SetChooseSaveHook(nullptr);
    platform::testing::SetShowFileHook(nullptr);
    FrenchTest::TearDown();
  }

  testsupport::VirtualClock clock_;
  std::vector<std::optional<std::string>> answers_;
  std::vector<std::string> suggested_;
  std::vector<std::string> shown_;
};

TEST_F(ExportWizardTest, TheSaveDialogProposesANameForTheChoices) {
  const struct {
    bool favorites, history;
    int format;
    const char* name;
  } cases[] = {
      {true, false, ExportWizard::kHTML, "Favoris Dorv Web.html"},
      {true, false, ExportWizard::kCSV, "Favoris Dorv Web.csv"},
      {false, true, ExportWizard::kHTML, "Historique Dorv Web.html"},
      {false, true, ExportWizard::kCSV, "Historique Dorv Web.csv"},
      {true, true, ExportWizard::kHTML, "Données Dorv Web.html"},
      {true, true, ExportWizard::kCSV, "Données Dorv Web.csv"},
  };
  // The two switches pick the first word and the format picks only the extension: favorites and
  // history together as CSV give "Données Dorv Web.csv".
  for (const auto& c : cases)
    EXPECT_EQ(ExportWizard::DefaultName(c.favorites, c.history, c.format), c.name) << c.name;
}

TEST_F(ExportWizardTest, ExportsBothAsATableInThreeTimedStepsAndShowsTheFile) {
  TestWizard w;
  w.Opening();
  EXPECT_EQ(w.FavN, 2);
  EXPECT_EQ(w.FolderN, 1);
  EXPECT_EQ(w.HistN, 1);
  EXPECT_EQ(w.FormatIdx, ExportWizard::kHTML);
  EXPECT_EQ(w.SwFav, 1);
  // A format card's id is kFirstFormat plus the format's own value, so a new format needs a free
  // id after the existing ones.
  w.Act(ExportWizard::kFirstFormat + ExportWizard::kCSV);
  EXPECT_EQ(w.FormatIdx, ExportWizard::kCSV);
  EXPECT_TRUE(w.Card_KeyDown({"Return", "", {}}));
  ASSERT_EQ(w.StepNo, ExportWizard::kContentPage);

  // Cancelled: nothing changes.
  w.Act(ExportWizard::kMain);
  EXPECT_EQ(suggested_, (std::vector<std::string>{"Données Dorv Web.csv"}));
  EXPECT_EQ(w.StepNo, ExportWizard::kContentPage);

  const fs::path out = home_.Root() / "mes données.csv";
  answers_ = {out.string()};
  w.Act(ExportWizard::kMain);
  ASSERT_EQ(w.StepNo, CardKit::kProgressPage);
  EXPECT_EQ(w.TaskKind, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(w.TaskText, (std::vector<std::string>{"Préparation des favoris", "Préparation de l'historique",
                                                   "Écriture du fichier"}));
  // Neither these ids nor Escape may disturb a running task. The close button is the exception,
  // tried in AWizardClosedBeforeTheWriteWritesNothing.
  for (int id : {1, 2, 3, 10, 11, 20, 21}) w.Act(id);
  EXPECT_TRUE(w.Card_KeyDown({"Escape", "", {}}));
  EXPECT_EQ(w.closes, 0);

  // The first step starts at 900 ms and is done 120 ms later; each next one is done 640 ms after
  // the one before, and the result page follows 650 ms after the last. In TaskState 0 is waiting,
  // 1 running, 2 done and 3 failed.
  clock_.Advance(900);
  EXPECT_EQ(w.TaskState, (std::vector<int>{1, 0, 0}));
  clock_.Advance(120);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 0, 0}));
  // The ring aims at the share of steps finished, here one of three.
  EXPECT_NEAR(w.RingTo, 1.0 / 3, 1e-9);
  clock_.Advance(640);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 2, 0}));
  // A favorite added meanwhile is in the file, not in the counts shown.
  testsupport::Favs().Add("Trois", "https://trois.test/", "");
  // Two steps already read as done, yet the file appears only with the last one. That is why a
  // late favorite can still get in.
  EXPECT_FALSE(fs::exists(out));
  clock_.Advance(640);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 2, 2}));
  // The table opens with a UTF-8 byte order mark, parts its fields with semicolons and ends its
  // lines with CRLF. The folder "Outils" gets no line of its own and shows only in the second
  // column, which stays empty for history.
  EXPECT_EQ(testsupport::ReadText(out), "\xEF\xBB\xBFType;Dossier;Titre;Adresse\r\n"
                                        "Favori;Outils;Un;https://un.test/\r\n"
                                        "Favori;;Deux;https://deux.test/\r\n"
                                        "Favori;;Trois;https://trois.test/\r\n"
                                        "Historique;;Vu;https://vu.test/\r\n");
  clock_.Advance(649);
  EXPECT_EQ(w.StepNo, CardKit::kProgressPage);
  clock_.Advance(1);
  ASSERT_EQ(w.StepNo, CardKit::kDonePage);
  EXPECT_FALSE(w.Running);
  EXPECT_EQ(w.FavN, 2);
  EXPECT_EQ(w.FileLine(), "Fichier : mes données.csv");

  w.Act(ExportWizard::kReveal);
  EXPECT_EQ(shown_, (std::vector<std::string>{out.string()}));
  EXPECT_EQ(w.StepNo, CardKit::kDonePage);
  w.Act(ExportWizard::kMain);
  EXPECT_EQ(w.closes, 1);
}

TEST_F(ExportWizardTest, OnlyWhatThereIsCanBeExported) {
  const struct {
    int favorites, history;
    bool want_fav, want_hist, can;
  } cases[] = {
      {2, 1, true, true, true},   {2, 1, false, true, true},  {2, 1, true, false, true},
      {2, 1, false, false, false}, {0, 1, true, false, false}, {0, 0, true, true, false},
  };
  for (const auto& c : cases) {
    // Opening() is not called here, since it would replace the counts set by hand with those of
    // the stores.
    ExportWizard w(testsupport::Favs());
    w.FavN = c.favorites;
    w.HistN = c.history;
    w.WantFav = c.want_fav;
    w.WantHist = c.want_hist;
    // A switch counts only if there is something behind it: with 0 favorites and 1 page, favorites
    // on and history off gives false.
    EXPECT_EQ(w.CanExport(), c.can) << c.favorites << c.history << c.want_fav << c.want_hist;
  }

  // Folders but no favorite and no history: both rows dead, nothing to export.
  testsupport::Favs().SetRows({"Vide"}, {""}, {""});
  Settings::History().EditURLs().clear();
  TestWizard w;
  w.Opening();
  EXPECT_EQ(w.FolderN, 1);
  // Opening() itself turns the switch off when there is no favorite, and sets SwFav to 0 at once
  // instead of easing it there.
  EXPECT_FALSE(w.WantFav);
  EXPECT_EQ(w.SwFav, 0);
  w.Act(ExportWizard::kMain);
  ASSERT_EQ(w.StepNo, ExportWizard::kContentPage);
  w.Act(ExportWizard::kFavorites);
  w.Act(ExportWizard::kHistory);
  EXPECT_FALSE(w.WantFav);
  EXPECT_FALSE(w.WantHist);
  EXPECT_TRUE(w.Card_KeyDown({"Return", "", {}}));
  EXPECT_TRUE(suggested_.empty());
  w.Act(ExportWizard::kBack);
  EXPECT_EQ(w.StepNo, ExportWizard::kFormatPage);
}

TEST_F(ExportWizardTest, AFailedWriteRetriesFromAFreshStepList) {
  TestWizard w;
  w.Opening();
  w.Act(ExportWizard::kMain);
  w.Act(ExportWizard::kFavorites);  // history alone
  EXPECT_FALSE(w.WantFav);
  // WantFav flips at the click, but SwFav moves with the frames, so time has to pass before it can
  // be checked.
  for (int i = 0; i < 20; ++i) clock_.Advance(16);
  EXPECT_LT(w.SwFav, 0.01);  // the switch eased off

  // The parent folder does not exist, so the write fails.
  answers_ = {(home_.Root() / "no/such/folder/h.html").string()};
  w.Act(ExportWizard::kMain);
  EXPECT_EQ(suggested_, (std::vector<std::string>{"Historique Dorv Web.html"}));
  // A switched-off choice leaves its step out of the list, so two steps remain and the write is
  // due at 1020 + 640 ms.
  EXPECT_EQ(w.TaskKind, (std::vector<int>{2, 3}));
  clock_.Advance(1020 + 640);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 3}));
  // The failure page comes as soon as the write fails, without the 650 ms pause that precedes the
  // result page.
  ASSERT_EQ(w.StepNo, CardKit::kFailurePage);
  EXPECT_FALSE(w.ErrText.empty());
  EXPECT_FALSE(w.Running);

  // "Réessayer" asks again, and the steps start afresh from 0 %.
  const fs::path out = home_.Root() / "h.html";
  answers_ = {out.string()};
  EXPECT_TRUE(w.Card_KeyDown({"Return", "", {}}));
  EXPECT_EQ(suggested_.size(), 2u);
  EXPECT_EQ(suggested_[1], "Historique Dorv Web.html");
  ASSERT_EQ(w.StepNo, CardKit::kProgressPage);
  EXPECT_EQ(w.TaskState, (std::vector<int>{0, 0}));
  EXPECT_EQ(w.Ring, 0);
  EXPECT_EQ(w.RingTo, 0);
  EXPECT_TRUE(w.ErrText.empty());
  clock_.Advance(1020 + 640 + 650);
  ASSERT_EQ(w.StepNo, CardKit::kDonePage);
  EXPECT_NE(testsupport::ReadText(out).find("<DT><H3>Historique Dorv Web</H3>"), std::string::npos);
  EXPECT_EQ(testsupport::ReadText(out).find("Barre de favoris"), std::string::npos);

  // From the failure page, "Retour" leads to the choices, kept.
  w.GoStep(CardKit::kFailurePage);
  w.Act(ExportWizard::kBack);
  EXPECT_EQ(w.StepNo, ExportWizard::kContentPage);
  EXPECT_FALSE(w.WantFav);
}

TEST_F(ExportWizardTest, AWizardClosedBeforeTheWriteWritesNothing) {
  TestWizard w;
  w.Opening();
  w.Act(ExportWizard::kMain);
  const fs::path out = home_.Root() / "x.html";
  answers_ = {out.string()};
  w.Act(ExportWizard::kMain);
  // Stops just after the first of three steps. The rest would need 640 + 640 + 650 = 1930 ms, so
  // the 5000 ms below would show any write still pending.
  clock_.Advance(1020);
  w.Act(ExportWizard::kClose);
  EXPECT_EQ(w.closes, 1);
  clock_.Advance(5000);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 0, 0}));
}

// The line in French, its label included.
using ExportWizardFile = testsupport::FrenchTest;

// The limit covers the whole line, label included, and counts characters, not bytes. At 60 the
// line stays whole; at 61 it keeps 57 and gains an ellipsis.
TEST_F(ExportWizardFile, ALongFileLineIsCutAfterFiftySevenCharacters) {
  ExportWizard w(testsupport::Favs());
  EXPECT_EQ(w.FileLine(), "");
  const std::string fifty = "é" + std::string(44, 'n') + ".html";  // 50 characters, with "Fichier : " 60
  w.OutFile = "/tmp/" + fifty;
  EXPECT_EQ(w.FileLine(), "Fichier : " + fifty);
  w.OutFile = "/tmp/x" + fifty;
  EXPECT_EQ(w.FileLine(), "Fichier : xé" + std::string(44, 'n') + ".…");
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  // The same file name fits in English: "File: " is 6 characters against 10 for "Fichier : ", so
  // the line comes to 57.
  EXPECT_EQ(w.FileLine(), "File: xé" + std::string(44, 'n') + ".html");
  Loc::testing::Reset();
}

}  // namespace

// The import wizard's steps without a window, on the virtual clock: the
// pages and their actions, the sources list and its wheel, the switches,
// the readings off the loop with the task's times, the result lines, and a
// refusal that stops before the merge.
#include "importexport_ui/browser_import_wizard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/history_store.h"
#include "favorites/favorites_store.h"
#include "platform/dialogs.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "support/colours.h"
#include "support/french_test.h"
#include "support/profile_stores.h"
#include "support/stand_in_window.h"
#include "support/virtual_clock.h"
#include "support/waits.h"
#include "theme/theme.h"

namespace {

namespace fs = std::filesystem;

// The wizard as its window runs it; its readings may be given by the test.
class TestWizard : public BrowserImportWizard {
 public:
  TestWizard() : BrowserImportWizard(testsupport::Favs()) {}
  void CloseCard() override {
    ++closes;
    Closing();
  }
  std::function<Reading()> Reader(int kind, const ImportSource& source,
                                  std::shared_ptr<ImportData> data) const override {
    if (!reading) return BrowserImportWizard::Reader(kind, source, data);
    return [this, kind, data] { return reading(kind, *data); };
  }
  // Paints one frame, as the window would, so that the hit list is built;
  // over a backdrop when one is given.
  platform::Picture Frame(std::optional<platform::Color> backdrop = std::nullopt) {
    platform::Picture picture(kWidth, kHeight);
    picture.Paint([&](platform::Graphics& g) {
      if (backdrop) {
        g.SetColor(*backdrop);
        g.FillRect(0, 0, kWidth, kHeight);
      }
      Stage_Paint(g);
    });
    return picture;
  }
  int closes = 0;
  std::function<Reading(int kind, ImportData& data)> reading;
};

ImportSource Profile(const std::string& name, const std::string& kind = "chromium") {
  ImportSource source;
  source.Name = name;
  source.Kind = kind;
  source.Dir = "/nowhere/" + name;
  source.Detail = "Profil « Défaut »";
  source.Letter = name.substr(0, 1);
  return source;
}

class BrowserImportWizardTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    testsupport::Favs().Clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
    platform::dialogs::testing::SetChooseFileHook([this] {
      ++asked_;
      return choose_;
    });
  }
  void TearDown() override {
    platform::dialogs::testing::SetChooseFileHook(nullptr);
    FrenchTest::TearDown();
  }
  // Waits for the reading of the step now running to come back to the loop.
  static bool ReadingBack(TestWizard& w, int step) {
    return platform::RunLoopUntil(
        [&] { return !w.Running || w.TaskState[static_cast<std::size_t>(step)] > CardKit::kRunning; },
        testsupport::kWaitMs);
  }
  // Runs the task on the clock from its start to the result page, each step
  // back before the next is due.
  bool RunToTheEnd(TestWizard& w) {
    clock_.Advance(1020);
    for (std::size_t step = 0; step < w.TaskKind.size(); ++step) {
      if (step > 0) clock_.Advance(640);
      if (!ReadingBack(w, static_cast<int>(step))) return false;
    }
    clock_.Advance(650);
    return w.StepNo == CardKit::kDonePage;
  }
  fs::path BookmarkFile(const std::string& name) {
    const fs::path path = home_.Root() / name;
    testsupport::WriteText(path, "<DL><p><DT><A HREF=\"https://file.test/\">Fichier</A></DL>");
    return path;
  }

  testsupport::VirtualClock clock_;
  std::optional<std::string> choose_;
  int asked_ = 0;
};

TEST_F(BrowserImportWizardTest, AProfileImportsFavoritesAndHistoryInThreeTimedSteps) {
  const fs::path profile = home_.Home() / ".config/chromium/Default";
  testsupport::WriteText(profile / "Bookmarks", R"({"roots": {"bookmark_bar": {"children": [
      {"type": "url", "name": "Un", "url": "https://un.test/"},
      {"type": "folder", "name": "Outils", "children": [
        {"type": "url", "name": "Deux", "url": "https://deux.test/"}]}]}}})");
  TestWizard w;
  w.Opening();
  ASSERT_EQ(w.Sources.size(), 1u);
  EXPECT_EQ(w.Sources[0].Name, "Chromium");
  EXPECT_EQ(w.SelIdx, -1);
  w.Act(BrowserImportWizard::kMain);  // nothing chosen yet
  EXPECT_EQ(w.StepNo, BrowserImportWizard::kSourcesPage);
  w.Act(BrowserImportWizard::kFirstRow);
  EXPECT_EQ(w.SelIdx, 0);
  EXPECT_EQ(w.StepNo, BrowserImportWizard::kSourcesPage);
  EXPECT_TRUE(w.HistAllowed());
  EXPECT_TRUE(w.Card_KeyDown({"Return", "", {}}));
  ASSERT_EQ(w.StepNo, BrowserImportWizard::kChoicesPage);

  w.Act(BrowserImportWizard::kMain);
  ASSERT_EQ(w.StepNo, CardKit::kProgressPage);
  EXPECT_EQ(w.TaskKind, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(w.TaskText, (std::vector<std::string>{"Lecture des favoris de Chromium",
                                                   "Lecture de l'historique de Chromium", "Ajout à Dorv Web"}));
  // While the task runs every id but the close button's is swallowed.
  for (int id : {1, 2, 3, 10, 20, 21}) w.Act(id);
  EXPECT_TRUE(w.Card_KeyDown({"Escape", "", {}}));
  EXPECT_EQ(w.closes, 0);
  EXPECT_EQ(w.StepNo, CardKit::kProgressPage);

  clock_.Advance(899);
  EXPECT_EQ(w.TaskState, (std::vector<int>{0, 0, 0}));
  clock_.Advance(1);
  EXPECT_EQ(w.TaskState, (std::vector<int>{1, 0, 0}));
  clock_.Advance(120);
  ASSERT_TRUE(ReadingBack(w, 0));
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 0, 0}));
  EXPECT_NEAR(w.RingTo, 1.0 / 3, 1e-9);
  EXPECT_TRUE(testsupport::Favs().URLs().empty());  // nothing merged before the last step
  clock_.Advance(520);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 1, 0}));
  clock_.Advance(120);
  ASSERT_TRUE(ReadingBack(w, 1));
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 3, 0}));  // no History file: a problem, and on
  clock_.Advance(640);
  ASSERT_TRUE(ReadingBack(w, 2));  // the merge, planned off the loop
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(testsupport::Favs().URLs(), (std::vector<std::string>{"", "https://un.test/", "https://deux.test/"}));
  EXPECT_EQ(w.RingTo, 1.0);
  clock_.Advance(649);
  EXPECT_EQ(w.StepNo, CardKit::kProgressPage);
  clock_.Advance(1);
  ASSERT_EQ(w.StepNo, CardKit::kDonePage);
  EXPECT_FALSE(w.Running);
  EXPECT_EQ(w.ResultTitle(), "Importation incomplète");
  EXPECT_EQ(w.ResultLines(), (std::vector<std::string>{"2 favoris ajoutés · 1 dossier créé"}));
  EXPECT_EQ(w.DetailLines(), (std::vector<std::string>{"Historique : Impossible de lire History"}));

  // The manager opens in the first browser window, then the wizard closes.
  testsupport::StandInWindow app, first, second;
  app.app_id = "notes";
  w.Act(BrowserImportWizard::kManage);
  EXPECT_EQ(app.calls, "");
  EXPECT_EQ(first.calls, "bookmarks");
  EXPECT_EQ(second.calls, "");
  EXPECT_EQ(w.closes, 1);
}

TEST_F(BrowserImportWizardTest, EachPageActsOnItsOwnIds) {
  TestWizard w;
  w.Opening();
  w.Sources = {Profile("Brave"), Profile("Firefox", "firefox")};
  // Page 0: ids 20 and 21 are rows there, past the sources: the file chooser.
  w.Act(20);
  EXPECT_EQ(w.SelIdx, -1);
  EXPECT_EQ(asked_, 1);
  w.Act(11);
  EXPECT_EQ(w.SelIdx, 1);
  w.Act(BrowserImportWizard::kBack);
  EXPECT_EQ(w.StepNo, 0);
  w.Act(BrowserImportWizard::kMain);
  ASSERT_EQ(w.StepNo, 1);

  // Page 1: the cards flip their switches; with both off nothing imports.
  w.Act(BrowserImportWizard::kFavorites);
  w.Act(BrowserImportWizard::kHistory);
  EXPECT_FALSE(w.WantBm);
  EXPECT_FALSE(w.WantHist);
  w.Act(BrowserImportWizard::kMain);
  EXPECT_EQ(w.StepNo, 1);
  w.Act(10);  // a row id does nothing here
  EXPECT_EQ(w.SelIdx, 1);
  // The switches ease towards their places, a third of the way each frame.
  for (int i = 0; i < 4; ++i) clock_.Advance(16);
  EXPECT_LT(w.SwBm, 0.3);
  EXPECT_LT(w.SwHist, 0.3);
  w.Act(BrowserImportWizard::kFavorites);
  for (int i = 0; i < 20; ++i) clock_.Advance(16);
  EXPECT_GT(w.SwBm, 0.99);
  w.Act(BrowserImportWizard::kBack);
  EXPECT_EQ(w.StepNo, 0);
  EXPECT_EQ(w.SelIdx, 1);  // kept
  EXPECT_TRUE(w.WantBm);
  EXPECT_FALSE(w.WantHist);

  // The done page: Return closes; the manager only after favorites were added.
  w.GoStep(CardKit::kDonePage);
  w.Act(BrowserImportWizard::kManage);
  EXPECT_EQ(w.closes, 0);
  EXPECT_TRUE(w.Card_KeyDown({"KP_Enter", "", {}}));
  EXPECT_EQ(w.closes, 1);
}

TEST_F(BrowserImportWizardTest, AChosenFileGivesNoHistoryAndASecondReplacesIt) {
  TestWizard w;
  w.Opening();
  w.Sources = {Profile("Vivaldi")};
  w.SelIdx = 0;
  w.WantHist = false;  // turned off on a profile
  choose_.reset();
  w.Act(BrowserImportWizard::kFirstRow + 1);  // the file row, cancelled
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(w.Sources.size(), 1u);
  EXPECT_EQ(w.StepNo, 0);

  choose_ = BookmarkFile("un.html").string();
  w.Act(BrowserImportWizard::kFirstRow + 1);
  ASSERT_EQ(w.Sources.size(), 2u);
  EXPECT_EQ(w.Sources[1].Kind, "html");
  EXPECT_EQ(w.Sources[1].Detail, "un.html");
  EXPECT_EQ(w.SelIdx, 1);
  EXPECT_EQ(w.StepNo, 1);
  EXPECT_FALSE(w.HistAllowed());
  w.Act(BrowserImportWizard::kHistory);  // the faded card takes no click
  EXPECT_FALSE(w.WantHist);

  w.Act(BrowserImportWizard::kBack);
  w.Act(BrowserImportWizard::kFirstRow);  // back on the profile, its history switch is still off
  EXPECT_EQ(w.SelIdx, 0);
  EXPECT_TRUE(w.HistAllowed());
  EXPECT_FALSE(w.WantHist);
  choose_ = BookmarkFile("deux.html").string();
  w.Act(BrowserImportWizard::kFirstRow + 2);
  ASSERT_EQ(w.Sources.size(), 2u);
  EXPECT_EQ(w.Sources[1].Detail, "deux.html");
  w.WantHist = true;
  EXPECT_FALSE(w.HistAllowed());
  w.Act(BrowserImportWizard::kMain);
  EXPECT_EQ(w.TaskKind, (std::vector<int>{1, 3}));  // favorites, then adding
  ASSERT_TRUE(RunToTheEnd(w));
  EXPECT_EQ(testsupport::Favs().URLs(), (std::vector<std::string>{"https://file.test/"}));
  EXPECT_EQ(w.ResultLines(), (std::vector<std::string>{"1 favori ajouté"}));
}

TEST_F(BrowserImportWizardTest, TwelveSourcesScrollOneRowPerWheelStepWithinTheList) {
  TestWizard w;
  w.Opening();
  for (int i = 0; i < 12; ++i) w.Sources.push_back(Profile("P" + std::to_string(i)));
  w.Frame();
  EXPECT_EQ(w.HitAt(100, 160), BrowserImportWizard::kFirstRow);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(w.Stage_MouseWheel(3));
  w.Frame();
  EXPECT_EQ(w.ScrollIdx, 8);  // 13 rows, five shown
  EXPECT_EQ(w.HitAt(100, 156 + 62 * 4 + 10), BrowserImportWizard::kFirstRow + 12);  // the file row last
  w.Act(BrowserImportWizard::kFirstRow + 11);
  EXPECT_EQ(w.SelIdx, 11);
  EXPECT_TRUE(w.Stage_MouseWheel(-1));
  w.Frame();
  EXPECT_EQ(w.ScrollIdx, 7);  // the other way moves at once
  for (int i = 0; i < 20; ++i) w.Stage_MouseWheel(-1);
  w.Frame();
  EXPECT_EQ(w.ScrollIdx, 0);
  EXPECT_EQ(w.HitAt(100, 160), BrowserImportWizard::kFirstRow);
  EXPECT_TRUE(w.Stage_MouseWheel(0));
  EXPECT_EQ(w.ScrollIdx, 0);
  w.GoStep(BrowserImportWizard::kChoicesPage);
  EXPECT_FALSE(w.Stage_MouseWheel(1));
  EXPECT_EQ(w.ScrollIdx, 0);
}

TEST_F(BrowserImportWizardTest, ResultLinesCountInTheSingularAndPluralAndCutDetails) {
  TestWizard w;
  EXPECT_EQ(w.ResultLines(), (std::vector<std::string>{"Aucune nouvelle donnée à importer."}));
  w.Counted = true;
  const struct {
    Importer::Counts counts;
    std::vector<std::string> lines;
  } cases[] = {
      {{1, 1, 1, 1},
       {"1 favori ajouté · 1 dossier créé", "1 page d'historique ajoutée", "1 favori déjà présent ignoré"}},
      {{3, 0, 2, 4}, {"3 favoris ajoutés", "2 pages d'historique ajoutées", "4 favoris déjà présents ignorés"}},
      {{0, 2, 5, 0}, {"5 pages d'historique ajoutées"}},  // folders alone are not told
      {{0, 0, 0, 2}, {"2 favoris déjà présents ignorés"}},
      {{0, 0, 0, 0}, {"Aucune nouvelle donnée à importer."}},
  };
  w.LastDetail = std::string(80, 'x');
  w.HistDetail = "base copiée, nombre de lignes : 0";
  for (const auto& c : cases) {
    w.Counts = c.counts;
    EXPECT_EQ(w.ResultLines(), c.lines);
    const bool nothing = c.counts.favorites_added + c.counts.history_added == 0;
    EXPECT_EQ(w.DetailLines().size(), nothing ? 2u : 0u);
  }
  EXPECT_EQ(w.DetailLines(), (std::vector<std::string>{"Favoris : " + std::string(72, 'x'),
                                                        "Historique : base copiée, nombre de lignes : 0"}));
  w.LastDetail.clear();
  EXPECT_EQ(w.DetailLines(), (std::vector<std::string>{"Historique : base copiée, nombre de lignes : 0"}));
}

TEST_F(BrowserImportWizardTest, ASourceThatCouldNotBeReadEndsOnAFailureThatSaysWhy) {
  // A folder chosen where a bookmark file should be: nothing can be read.
  const fs::path folder = home_.Root() / "favoris.html";
  fs::create_directories(folder);
  TestWizard w;
  w.Opening();
  choose_ = folder.string();
  w.Act(BrowserImportWizard::kFirstRow);  // the file row
  w.Act(BrowserImportWizard::kMain);
  ASSERT_TRUE(RunToTheEnd(w));
  EXPECT_EQ(w.TaskState, (std::vector<int>{3, 2}));
  EXPECT_EQ(w.ResultTitle(), "Importation impossible");
  EXPECT_TRUE(w.ResultLines().empty());
  EXPECT_EQ(w.DetailLines(), (std::vector<std::string>{"Favoris : Impossible de lire favoris.html"}));

  // Favorites read, history broken: what was added shows, and why the rest did not.
  TestWizard both;
  both.Opening();
  both.Sources = {Profile("Brave")};
  both.reading = [](int kind, ImportData& data) {
    if (kind == BrowserImportWizard::kReadHistory)
      return BrowserImportWizard::Reading{"error", "", "Impossible de lire History : database disk image is malformed"};
    data.AddBm("Lu", "https://read.test/", "");
    return BrowserImportWizard::Reading{};
  };
  both.Act(BrowserImportWizard::kFirstRow);
  both.Act(BrowserImportWizard::kMain);
  both.Act(BrowserImportWizard::kMain);
  ASSERT_TRUE(RunToTheEnd(both));
  EXPECT_EQ(both.TaskState, (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(both.ResultTitle(), "Importation incomplète");
  EXPECT_EQ(both.ResultLines(), (std::vector<std::string>{"1 favori ajouté"}));
  EXPECT_EQ(both.DetailLines(),
            (std::vector<std::string>{"Historique : Impossible de lire History : database disk image is malformed"}));
}

TEST_F(BrowserImportWizardTest, TilesGlyphsAndRowsKeepTheirColoursInTheDarkLook) {
  TestWizard w;
  w.Opening();
  w.Sources = {Importer::HTMLSource("/x/favoris.html"), Profile("Brave")};
  clock_.Advance(400);  // faded in, page 0 at rest
  Theme::testing::SetMix(1);
  const platform::Color card = platform::Color::RGB(42, 43, 49);  // the dark look's card
  const platform::Picture sources = w.Frame(card);
  // The bookmark file's grey tile (row 0 at x 36, y 156; the tile 12 in and 10 down).
  EXPECT_TRUE(testsupport::Near(sources.PixelAt(80, 170), platform::Color::RGB(110, 116, 132), 2));
  // Its "HTML" label stays white on it.
  int brightest = 0;
  for (int y = 180; y < 200; ++y)
    for (int x = 50; x < 82; ++x) brightest = std::max(brightest, sources.PixelAt(x, y).Blue());
  EXPECT_GT(brightest, 235);
  // A row stands out of the card, and its text still reads light on it.
  const platform::Color fill = sources.PixelAt(336, 156 + 62 + 52);
  EXPECT_GT(fill.Red(), card.Red() + 10);
  EXPECT_LT(fill.Red(), 120);
  // The alert badge's exclamation mark is white.
  w.GoStep(BrowserImportWizard::kRefusedPage);
  clock_.Advance(400);
  EXPECT_TRUE(testsupport::Near(w.Frame(card).PixelAt(280, 140), platform::Color::RGB(255, 255, 255), 2));
  Theme::testing::SetMix(0);
}

TEST_F(BrowserImportWizardTest, ARefusedHistoryStopsBeforeTheMerge) {
  TestWizard w;
  w.Opening();
  w.Sources = {Profile("Opera")};
  w.reading = [](int kind, ImportData& data) {
    data.AddBm("Lu", "https://read.test/", "");
    return BrowserImportWizard::Reading{kind == BrowserImportWizard::kReadHistory ? "denied" : "", "", ""};
  };
  w.Act(BrowserImportWizard::kFirstRow);
  w.Act(BrowserImportWizard::kMain);
  w.Act(BrowserImportWizard::kMain);
  clock_.Advance(1020);
  ASSERT_TRUE(ReadingBack(w, 0));
  clock_.Advance(640);
  ASSERT_TRUE(ReadingBack(w, 1));
  ASSERT_EQ(w.StepNo, BrowserImportWizard::kRefusedPage);
  EXPECT_EQ(w.TaskState, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(w.ErrKind, "denied");
  EXPECT_EQ(w.RefusedFile, "/nowhere/Opera/History");
  EXPECT_FALSE(w.Running);
  clock_.Advance(5000);
  EXPECT_TRUE(testsupport::Favs().URLs().empty());  // nothing merged
  EXPECT_FALSE(w.Counted);

  // Return asks for a bookmark file there; "Retour" goes back with the source kept.
  choose_.reset();
  EXPECT_TRUE(w.Card_KeyDown({"Return", "", {}}));
  EXPECT_EQ(asked_, 1);
  w.Act(BrowserImportWizard::kBack);
  EXPECT_EQ(w.StepNo, BrowserImportWizard::kSourcesPage);
  EXPECT_EQ(w.SelIdx, 0);
}

TEST_F(BrowserImportWizardTest, AWizardClosedWhileItReadsMergesNothing) {
  TestWizard w;
  w.Opening();
  w.Sources = {Profile("Brave")};
  std::atomic<bool> release{false}, over{false};
  w.reading = [&](int, ImportData& data) {
    data.AddBm("Lu", "https://read.test/", "");
    while (!release) std::this_thread::yield();
    over = true;
    return BrowserImportWizard::Reading{};
  };
  w.Act(BrowserImportWizard::kFirstRow);
  w.Act(BrowserImportWizard::kMain);
  w.Act(BrowserImportWizard::kMain);
  clock_.Advance(1020);
  EXPECT_EQ(w.TaskState[0], CardKit::kRunning);
  // The frames go on while the source is read.
  clock_.Advance(200);
  EXPECT_TRUE(w.TickRunning);
  w.Act(BrowserImportWizard::kClose);
  EXPECT_EQ(w.closes, 1);
  release = true;
  ASSERT_TRUE(platform::RunLoopUntil([&] { return over.load(); }, testsupport::kWaitMs));
  platform::DrainPendingEvents();
  clock_.Advance(5000);
  EXPECT_EQ(w.TaskState[0], CardKit::kRunning);
  EXPECT_TRUE(testsupport::Favs().URLs().empty());
}

}  // namespace

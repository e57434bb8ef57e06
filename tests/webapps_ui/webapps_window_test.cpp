/*
 * Drives the installed web apps window through its public controls, with the folder opener and the
 * question dialog replaced by hooks so that nothing waits for a person. The first test walks one
 * window through its life: two apps listed, one selected, a removal refused, then accepted, and at
 * last an empty list. Its steps build on each other, since the row numbers and the button states
 * follow from what was removed before. The second test lays the window out in French and in
 * English and measures its row of buttons.
 */
#include "webapps_ui/webapps_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/loc.h"
#include "core/settings_language.h"
#include "platform/dialogs.h"
#include "platform/file_manager.h"
#include "platform/loop.h"
#include "platform/snapshot.h"
#include "support/display.h"
#include "support/temp_home.h"
#include "webapps/webapps.h"

namespace fs = std::filesystem;

namespace {

class WebAppsWindowTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    WebApps::testing::SetBrowserExecutable("/bin/true");
    // The hook captures this fixture and writes into shown_, so TearDown has to take it out before
    // the fixture goes. Returning true tells the caller that the folder was shown.
    platform::testing::SetShowFolderHook([this](const fs::path& folder) {
      shown_ = folder;
      return true;
    });
  }
  void TearDown() override {
    platform::dialogs::testing::SetAskHook(nullptr);
    platform::testing::SetShowFolderHook(nullptr);
    // This also catches windows that a test left open, either because it never closes its own or
    // because a failed ASSERT returned before the Close call.
    for (platform::Window* w : platform::OpenWindows()) w->Close();
    platform::DrainPendingEvents();  // closed windows go on a later turn
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
  // Open, Finder and Remove act on the selected row and so share one expected state, while Done
  // has to stay enabled whether or not a row is selected.
  void ExpectActions(WebAppsWindow& w, bool enabled) {
    EXPECT_EQ(w.OpenButton.IsEnabled(), enabled);
    EXPECT_EQ(w.FinderButton.IsEnabled(), enabled);
    EXPECT_EQ(w.RemoveButton.IsEnabled(), enabled);
    EXPECT_TRUE(w.DoneButton.IsEnabled());
  }
  fs::path shown_;
};

TEST_F(WebAppsWindowTest, ListsSelectsShowsAndUninstallsAfterAsking) {
  ASSERT_EQ(WebApps::Install("Courrier", "https://mail.test/"), "");
  ASSERT_EQ(WebApps::Install("Agenda", "https://agenda.test/"), "");
  WebAppsWindow* w = WebAppsWindow::MakeAndShow(nullptr);
  ASSERT_TRUE(WaitUntil([&] { return w->IsVisible(); }));
  ASSERT_EQ(w->AppList.RowCount(), 2);
  EXPECT_EQ(w->AppList.Cell(1, 0), "Agenda");
  EXPECT_EQ(w->AppList.Cell(1, 1), "https://agenda.test/");
  EXPECT_EQ(w->TitleLabel.Text(), "Web Apps installées");
  ExpectActions(*w, false);

  // Rows follow the order of installation here: Agenda was found at row 1, so row 0 is Courrier.
  w->AppList.SelectRow(0);
  ExpectActions(*w, true);
  w->FinderButton.OnClicked();
  EXPECT_EQ(shown_, home_.Home() / "Applications");

  std::string asked, explained;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    asked = q.message;
    explained = q.explanation;
    return 1;  // Annuler
  });
  // The answer 1 refuses, so both the count and the bundle on disk must be untouched afterwards.
  w->RemoveButton.OnClicked();
  EXPECT_EQ(asked, "Désinstaller « Courrier » ?");
  // What goes with the app is named: its own cookies and stored data.
  EXPECT_NE(explained.find("avec ses propres données : ses cookies"), std::string::npos) << explained;
  EXPECT_EQ(WebApps::Count(), 2);
  EXPECT_TRUE(fs::exists(home_.Home() / "Applications/Courrier.app"));

  // Answer 0 accepts. This hook stays in place for the last removal below as well.
  platform::dialogs::testing::SetAskHook([](const platform::dialogs::Question&) { return 0; });
  w->RemoveButton.OnClicked();
  ASSERT_EQ(w->AppList.RowCount(), 1);
  EXPECT_EQ(w->AppList.Cell(0, 0), "Agenda");
  EXPECT_FALSE(fs::exists(home_.Home() / "Applications/Courrier.app"));
  // The selection does not pass to the row that moved up: Agenda is now row 0, yet the actions are
  // off until it is selected.
  ExpectActions(*w, false);

  // The bundle deleted behind our back: nothing to show.
  shown_.clear();
  fs::remove_all(home_.Home() / "Applications/Agenda.app");
  w->AppList.SelectRow(0);
  w->FinderButton.OnClicked();
  EXPECT_TRUE(shown_.empty());

  // Removal still has to work with the bundle already gone, otherwise the entry could never leave
  // the list.
  w->RemoveButton.OnClicked();
  EXPECT_EQ(w->AppList.RowCount(), 0);
  EXPECT_EQ(w->TitleLabel.Text(), "Aucune Web App installée");
  ExpectActions(*w, false);
}

TEST_F(WebAppsWindowTest, EveryButtonShowsItsWholeCaptionInsideTheWindowInFrenchAndEnglish) {
  for (const char* language : {"fr", "en"}) {
    SCOPED_TRACE(language);
    Loc::testing::Reset();
    Settings::Language().AppLanguage = language;
    WebAppsWindow* w = WebAppsWindow::MakeAndShow(nullptr);
    ASSERT_TRUE(WaitUntil([&] { return w->IsVisible(); }));
    // Right edge of the previous button. One at x 20 with width 90 sets it to 110, so the next
    // must start at 110 or beyond.
    int right = 0;
    for (platform::PushButton* b : {&w->OpenButton, &w->FinderButton, &w->RemoveButton, &w->DoneButton}) {
      EXPECT_GE(b->Frame().width, b->NaturalWidth()) << b->Caption();
      EXPECT_GE(b->Frame().x, right) << b->Caption();  // none over the one before
      right = b->Frame().x + b->Frame().width;
    }
    EXPECT_LE(right, w->ContentSize().width - 12);
    // Left where DORV_LOOK_DIR says, for a look by eye.
    if (const char* folder = std::getenv("DORV_LOOK_DIR")) {
      platform::DrainPendingEvents();
      testsupport::WriteText(fs::path(folder) / (std::string("webapps-window-") + language + ".png"),
                             platform::SnapshotContent(*w).EncodePNG());
    }
    w->Close();
    platform::DrainPendingEvents();
  }
}

}  // namespace

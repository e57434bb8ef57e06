// The update card on a display of its own: its seven pages in both looks,
// drawn the way the card paints its stage, and real keys: Return runs the
// page's main action, Escape closes, and closing during the download cancels it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/loc.h"
#include "core/settings_language.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "platform/pointer_input.h"
#include "platform/process.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/temp_home.h"
#include "updater/install_kind.h"
#include "updater/updater.h"
#include "updater_ui/update_window.h"

namespace {

class UpdateWindowTest : public testsupport::DisplayTest {
 protected:
  UpdateWindowTest() : DisplayTest("1000x700x24") {}
  void SetUp() override {
    DisplayTest::SetUp();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    Updater::SetWindowOpener([] { UpdateWindow::OpenOrRaise(); });
    Updater::NewVersion = "1.0.7";
    Updater::NewDate = "2026-12-01";
    Updater::NewNotes = {"Les onglets s'ouvrent plus vite.",
                         "Une note assez longue pour passer à la ligne suivante dans le panneau des nouveautés de "
                         "la carte de mise à jour.",
                         "Corrections diverses."};
    Updater::ErrText = "Le fichier téléchargé est altéré ou incomplet (empreinte SHA-256 différente) : il n'est pas "
                       "installé.";
    Updater::SpeedBps = 1.5 * 1048576;
    Updater::testing::SetProgress(9 * 1048576, 24 * 1048576, {2, 1, 0});
    Updater::testing::SetPage("https://dorv.test/1.0.7");
  }
  void TearDown() override {
    if (UpdateWindow* w = UpdateWindow::Current()) w->Close();
    platform::DrainPendingEvents();
    platform::SetAppLook(platform::AppLook::System);
    Updater::testing::Reset();
    Updater::SetWindowOpener(nullptr);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }

  UpdateWindow* OpenAt(int stage) {
    Updater::SetStage(stage);
    Updater::OpenWindow();
    UpdateWindow* w = UpdateWindow::Current();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(WaitUntil([w] { return w->IsVisible() && w->Shown; }));
    return w;
  }
  // The card as its stage paints it, over a backdrop of the look.
  platform::Picture Paint(UpdateWindow* w, bool dark) {
    platform::Picture picture(UpdateWindow::kWidth, UpdateWindow::kHeight);
    picture.Paint([&](platform::Graphics& g) {
      g.SetColor(dark ? platform::Color::RGB(40, 40, 46) : platform::Color::RGB(214, 218, 224));
      g.FillRect(0, 0, g.Width(), g.Height());
      w->Stage_Paint(g);
    });
    return picture;
  }
  static bool Key(const std::string& key) {
    return platform::process::Run({"xdotool", "search", "--sync", "--name", "^Mise à jour de Dorv Web$",
                                   "windowfocus", "--sync", "key", key})
        .ok();
  }
};

TEST_F(UpdateWindowTest, SevenPagesInBothLooks) {
  // The ids each page offers; 4 is the close button on all of them.
  const std::vector<std::vector<int>> ids = {{1, 3, 2, 4}, {1, 4}, {4}, {1, 2, 4}, {2, 4}, {1, 2, 3, 4}, {1, 4}};
  const char* shots = std::getenv("DORV_UPDATE_SHOTS");
  for (bool dark : {false, true}) {
    platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
    UpdateWindow* w = OpenAt(Updater::kOffer);
    ASSERT_NE(w, nullptr);
    for (int stage = 0; stage <= 6; ++stage) {
      SCOPED_TRACE(stage);
      Updater::SetStage(stage);
      ASSERT_TRUE(WaitUntil([&] { return w->StepNo == stage && w->PageT >= 1; }));
      // Past the check disc's growth on the ready and up-to-date pages.
      if (stage == Updater::kReady || stage == Updater::kUpToDate)
        platform::RunLoopUntil([] { return false; }, 900);
      const platform::Picture picture = Paint(w, dark);
      EXPECT_EQ(w->HitID, ids[static_cast<std::size_t>(stage)]);
      if (shots && stage == Updater::kOffer)
        platform::process::Run({"import", "-window", "root",
                                std::string(shots) + "/screen-0" + (dark ? "-dark" : "-light") + ".png"});
      if (shots)
        testsupport::WriteText(std::string(shots) + "/update-" + std::to_string(stage) + (dark ? "-dark" : "-light") +
                                   ".png",
                               picture.EncodePNG());
      if (stage == Updater::kFailed) {
        // The failure text on its line: the most opaque pixel gives its colour.
        platform::Color text = platform::Color::RGB(0, 0, 0);
        int best = -1;
        for (int y = 250; y < 266; ++y)
          for (int x = 60; x < 500; ++x) {
            const platform::Color c = picture.PixelAt(x, y);
            const int spread = std::abs(c.Red() - (dark ? 40 : 214));
            if (spread > best) best = spread, text = c;
          }
        if (dark)
          EXPECT_GT(text.Red(), 150);  // the dark look's mid-grey, readable on its card
        else
          EXPECT_LT(text.Red(), 120);
      }
    }
    w->Close();
    ASSERT_TRUE(WaitUntil([] { return UpdateWindow::Current() == nullptr; }));
  }
}

TEST_F(UpdateWindowTest, ReturnRunsTheMainActionAndEscapeClosingTheDownloadCancelsIt) {
  testsupport::TempHome install_home;
  const auto root = install_home.Root() / "install";
  Updater::testing::SetInstall({Updater::InstallKind::UserLocal, root});
  testsupport::LoopbackServer server;
  testsupport::Response silent;
  silent.never_answer = true;
  server.Route("/pkg.zip", silent);
  Updater::testing::SetPackage(server.URL("/pkg.zip"), 1000);
  // The card the user asked for from the menu: its keys are the user's at once.
  Updater::testing::SetManualCheck(true);

  UpdateWindow* w = OpenAt(Updater::kUpToDate);
  ASSERT_TRUE(Key("Return"));  // OK closes
  ASSERT_TRUE(WaitUntil([] { return UpdateWindow::Current() == nullptr; }));

  w = OpenAt(Updater::kChecking);
  ASSERT_TRUE(Key("Return"));  // nothing on this page
  platform::RunLoopUntil([] { return false; }, 300);
  EXPECT_EQ(UpdateWindow::Current(), w);
  EXPECT_EQ(Updater::CurrentStage(), Updater::kChecking);

  Updater::SetStage(Updater::kOffer);
  ASSERT_TRUE(WaitUntil([w] { return w->StepNo == Updater::kOffer; }));
  ASSERT_TRUE(Key("Return"));  // install the update: the download starts
  ASSERT_TRUE(WaitUntil([] { return Updater::CurrentStage() == Updater::kDownloading; }));
  ASSERT_TRUE(WaitUntil([&] { return server.RequestCount("/pkg.zip") == 1; }));
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(WaitUntil([] { return UpdateWindow::Current() == nullptr; }));
  EXPECT_EQ(Updater::CurrentStage(), Updater::kOffer);
  EXPECT_FALSE(Updater::Busy());
  Updater::testing::ResetInstall();
}

TEST_F(UpdateWindowTest, ClicksActOnThePageShownOnly) {
  std::vector<std::string> alerts;
  platform::dialogs::testing::SetAlertHook([&](const std::string& message) { alerts.push_back(message); });
  UpdateWindow* w = OpenAt(Updater::kFailed);
  // Retry runs a new check, which this copy (a build tree) refuses with its message.
  ASSERT_TRUE(testinput::ClickAt(w->Stage, UpdateWindow::kWidth - 176 + 70, UpdateWindow::kHeight - 74 + 19));
  ASSERT_TRUE(WaitUntil([&] { return alerts.size() == 1u; }));
  EXPECT_NE(alerts[0].find("compilée sur place"), std::string::npos);
  // During the slide to the up-to-date page the failure page's Close takes no click.
  Updater::SetStage(Updater::kUpToDate);
  ASSERT_TRUE(WaitUntil([w] { return w->StepNo == Updater::kUpToDate; }));
  ASSERT_TRUE(testinput::ClickAt(w->Stage, 36 + 50, UpdateWindow::kHeight - 74 + 19));
  platform::RunLoopUntil([] { return false; }, 200);
  EXPECT_EQ(UpdateWindow::Current(), w);
  ASSERT_TRUE(WaitUntil([w] { return w->PageT >= 1; }));
  ASSERT_TRUE(testinput::ClickAt(w->Stage, UpdateWindow::kWidth - 176 + 70, UpdateWindow::kHeight - 74 + 19));  // OK
  EXPECT_TRUE(WaitUntil([] { return UpdateWindow::Current() == nullptr; }));
  platform::dialogs::testing::SetAlertHook(nullptr);
}

}  // namespace

// An update as a user makes it, with real clicks on the update card: two tabs
// open, the signed feed on loopback, install, restart. The restarted run shows
// the two tabs again; the version updated from stays; the work folder is empty.
#include <gtest/gtest.h>

#include <chrono>

#include "core/restart_session.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "platform/application.h"
#include "platform/http.h"
#include "platform/relaunch.h"
#include "support/update_feed.h"
#include "platform/pointer_input.h"
#include "updater/install_kind.h"
#include "updater/updater.h"
#include "updater_ui/update_window.h"
#include "window/main_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class UpdateRestartInputTest : public testsupport::MainWindowFixture {
 protected:
  UpdateRestartInputTest() : MainWindowFixture(true) {}
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    root_ = home_.Root() / "install";
    testsupport::MakeUserInstall(root_, "1.0.6");
    Updater::testing::SetInstall({Updater::InstallKind::UserLocal, root_});
    ASSERT_TRUE(platform::http_session::TrustCertificate(feed_.CertificatePEM()));
    const std::string manifest = testsupport::PublishUpdate(feed_, key_, "1.0.7", testsupport::GoodPackage("1.0.7"));
    Updater::testing::Configure(manifest, key_.PublicHex());
    Updater::testing::SetRelaunchHook([this](const fs::path& program) {
      relaunched_ = program;
      return std::string();
    });
    Updater::SetWindowOpener([] { UpdateWindow::OpenOrRaise(); });
    server_.Route("/a", testsupport::ColouredPage("Alpha", "#ff0000"));
    server_.Route("/b", testsupport::ColouredPage("Bravo", "#00ff00"));
  }
  void TearDown() override {
    if (UpdateWindow* w = UpdateWindow::Current()) w->Close();
    Updater::testing::Reset();
    Updater::testing::ResetInstall();
    Updater::SetWindowOpener(nullptr);
    platform::http_session::TrustCertificate("");
    platform::relaunch::testing::SetStartedByRelaunch(false);
    MainWindowFixture::TearDown();
  }
  // Clicks the card's primary button once the page of that stage has slid in.
  void ClickPrimaryOn(int stage) {
    UpdateWindow* w = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      clock_.CatchUp();  // the card and the updater run on the test's clock
      w = UpdateWindow::Current();
      return w && w->IsVisible() && Updater::CurrentStage() == stage && w->StepNo == stage && w->PageT >= 1;
    })) << Updater::CurrentStage() << " " << Updater::ErrText;
    ASSERT_TRUE(testinput::ClickAt(w->Stage, UpdateWindow::kWidth - 246 + 105, UpdateWindow::kHeight - 74 + 19));
  }

  testsupport::LoopbackServer feed_{true};
  testsupport::TestSigningKey key_;
  fs::path root_;
  fs::path relaunched_;
};

TEST_F(UpdateRestartInputTest, TwoTabsComeBackAfterTheRestartAndThePreviousVersionStays) {
  const std::string a = server_.URL("/a"), b = server_.URL("/b");
  Settings::Browsing().Startup = "home";
  {
    platform::Application app("rir.ivevodu.vov.test");
    MainWindow* window = Open(a);
    window->NewTab(b);
    ASSERT_TRUE(WaitUntil([&] {
      return window->Tabs().Count() == 2 && Loaded(window->Tabs().At(0), a) && Loaded(window->Tabs().At(1), b);
    }));
    Updater::Check(true);
    ClickPrimaryOn(Updater::kOffer);  // "Installer la mise à jour"
    ClickPrimaryOn(Updater::kReady);  // "Redémarrer maintenant"
    ASSERT_TRUE(WaitUntil([&] {
      clock_.CatchUp();  // the card and the updater run on the test's clock
      return !relaunched_.empty();
    }));
    EXPECT_EQ(relaunched_, root_ / "current/dorv-web");
    EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/1.0.7");
    EXPECT_TRUE(fs::is_regular_file(root_ / "versions/1.0.6/dorv-web"));
    EXPECT_FALSE(fs::exists(root_ / ".update"));
    app.Quit();
  }
  // The run the restart started, with the start-up choice "home".
  Settings::PinnedRestored = false;
  Settings::SessionRestored = false;
  platform::relaunch::testing::SetStartedByRelaunch(true);
  MainWindow* window = Open();
  ASSERT_TRUE(WaitUntil([&] {
    return window->Tabs().Count() == 2 && Loaded(window->Tabs().At(0), a) && Loaded(window->Tabs().At(1), b);
  })) << window->Tabs().Count();
}

}  // namespace

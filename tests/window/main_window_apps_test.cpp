// The web-app, import and export commands on a real main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "importexport_ui/export_window.h"
#include "importexport_ui/import_window.h"
#include "platform/dialogs.h"
#include "support/text_prompts.h"
#include "webapps/webapps.h"
#include "webapps_ui/webapps_window.h"
#include "window/main_window_fixture.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Response;

// Serves one page at /app, whose title the install command is expected to offer as the app's name.
class MainWindowAppsTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/app", Response{.body = "<!doctype html><title>Bloc-notes</title><p>a"});
  }
  // The hooks set by the test hold references to its locals, which are gone by now, so both are
  // cleared before a window is closed. The windows that are not main windows go next, ahead of the
  // base's own teardown.
  void TearDown() override {
    platform::dialogs::testing::SetAskHook(nullptr);
    testsupport::AnswerTextPrompts(nullptr);
    for (platform::Window* w : platform::OpenWindows())
      if (!dynamic_cast<MainWindow*>(w)) w->Close();
    MainWindowFixture::TearDown();
  }
  template <class W>
  int Count() {
    // The cast also accepts classes derived from W.
    int n = 0;
    for (platform::Window* w : platform::OpenWindows()) n += dynamic_cast<W*>(w) != nullptr;
    return n;
  }
};

TEST_F(MainWindowAppsTest, InstallingThePageMakesAWebAppAndStartsIt) {
  // A stand-in for the program, leaving a mark beside the path it was started by.
  const fs::path program = home_.Root() / "stand-in";
  // $0 is the path the script was started by, so the mark lands beside the web app's own
  // executable only if the launch went through the app's bundle.
  testsupport::WriteText(program, "#!/bin/sh\nexec touch \"$0.started\"\n");
  fs::permissions(program, fs::perms::owner_all);
  WebApps::testing::SetBrowserExecutable(program.string());

  const std::string url = server_.URL("/app");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  std::string offered;
  testsupport::AnswerTextPrompts([&](const testsupport::AskedText& p) {
    offered = p.value;
    // The spaces around the name must be trimmed: the app is expected as "Bloc".
    return std::optional<std::string>("  Bloc  ");
  });
  std::vector<std::string> told;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    told.push_back(q.message);
    return 0;
  });
  window->HandleMenu("devappinstall");
  // These checks follow without a wait, so the prompt, the registration and the message must all
  // be over when HandleMenu returns.
  EXPECT_EQ(offered, "Bloc-notes");
  ASSERT_EQ(WebApps::Count(), 1);
  EXPECT_EQ(WebApps::NameAt(0), "Bloc");
  EXPECT_EQ(WebApps::URLAt(0), url);
  EXPECT_EQ(told, std::vector<std::string>{"« Bloc » est installée."});
  const fs::path mark = home_.Home() / "Applications/Bloc.app/Contents/MacOS/dorv-web.started";
  // The launched script runs as a process of its own and may leave its mark later, hence the
  // polling.
  EXPECT_TRUE(testsupport::PollUntil([&] { return fs::exists(mark); }));

  window->HandleMenu("devappmanage");
  ASSERT_EQ(Count<WebAppsWindow>(), 1);
  window->HandleMenu("importdata");
  // A second import command opens a second window instead of bringing back the first.
  window->HandleMenu("importdata");
  window->HandleMenu("exportdata");
  EXPECT_EQ(Count<ImportWindow>(), 2);
  EXPECT_EQ(Count<ExportWindow>(), 1);
}

}  // namespace

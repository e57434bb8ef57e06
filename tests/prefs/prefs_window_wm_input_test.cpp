// The preferences window under a real window manager: its size is its own,
// so it shows only a close button, the manager offers neither resizing nor
// maximising and refuses both when asked, while the window itself still
// takes the height of each pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "platform/process.h"
#include "platform/snapshot.h"
#include "platform/window_style.h"
#include "prefs/prefs_view.h"
#include "prefs/prefs_window.h"
#include "support/colours.h"
#include "support/window_manager.h"
#include "window/main_window_fixture.h"

namespace {

std::string Output(const std::vector<std::string>& argv) { return platform::process::Run(argv).out; }

class PrefsWindowWmTest : public testsupport::MainWindowFixture {
 protected:
  PrefsWindowWmTest() : MainWindowFixture(true, "1400x1000x24") {}
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(testsupport::UseManagedDisplay(&error, "1400x1000x24")) << error;
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/page", testsupport::ColouredPage("Page", "#fff"));
  }
  void TearDown() override {
    if (PrefsPage::Current) PrefsPage::Current->Close();
    clock_.Advance(10);
    MainWindowFixture::TearDown();
  }
  std::string Page(const std::string& script) { return RunScriptText(*PrefsPage::Current->View(), script); }
  // Runs the commands the page has sent.
  void Pump() {
    while (PrefsPage::Current && PrefsPage::Current->Waiting() > 0) clock_.Advance(1);
  }
  // The window manager's own view of the window: its frame's X window.
  static std::string XWindow() {
    const std::vector<std::string> found =
        Text::Lines(Output({"xdotool", "search", "--onlyvisible", "--name", "^Préférences$"}));
    return found.size() == 1 ? found[0] : "";
  }
};

TEST_F(PrefsWindowWmTest, OnlyItsCloseButtonShowsAndTheManagerNeitherResizesNorMaximisesIt) {
  MainWindow* window = Open(server_.URL("/page"));
  WaitLoaded(window, server_.URL("/page"));
  window->HandleMenu("prefs");
  PrefsWindow* prefs = PrefsPage::Current;
  ASSERT_NE(prefs, nullptr);
  clock_.Advance(1);
  ASSERT_TRUE(WaitUntil([&] { return Page("typeof dorvSync") == "function"; }));
  const int height = std::stoi(Page("document.getElementById('bar').offsetHeight+1+"
                                    "document.getElementById('p-general').scrollHeight"));
  // Shown, placed by the manager and at the first pane's height.
  std::string xid;
  ASSERT_TRUE(WaitUntil([&] {
    Pump();
    if (xid.empty()) xid = XWindow();
    return !xid.empty() && prefs->WasPlaced() && prefs->ContentSize().height == height;
  })) << prefs->ContentSize().height << " for " << height;

  // Of our title bar's buttons only the close button shows: where the other
  // two would be, the band is bare.
  platform::Picture shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = platform::SnapshotContent(*prefs);
    return shot.Width() > 90 && !testsupport::Near(shot.PixelAt(20, 20), shot.PixelAt(90, 20), 12);
  }));
  for (int x : {40, 60})
    EXPECT_TRUE(testsupport::Near(shot.PixelAt(x, 20), shot.PixelAt(90, 20), 12))
        << x << ": " << shot.PixelAt(x, 20).Red() << "," << shot.PixelAt(x, 20).Green() << ","
        << shot.PixelAt(x, 20).Blue();

  const std::string allowed = Output({"xprop", "-id", xid, "_NET_WM_ALLOWED_ACTIONS"});
  ASSERT_NE(allowed.find("_NET_WM_ACTION_MOVE"), std::string::npos) << allowed;
  for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
    EXPECT_EQ(allowed.find(action), std::string::npos) << action << " in " << allowed;

  // Asked anyway: a taller size, then maximising through the window's own
  // button, then a move. The manager answers in order, so once the window
  // has moved it has answered the first two.
  const platform::Rect before = prefs->Frame();
  ASSERT_TRUE(Output({"xdotool", "windowsize", xid, std::to_string(before.width), std::to_string(height + 200)})
                  .empty());
  platform::WindowStyle::ToggleZoom(prefs);
  prefs->Move(before.x + 30, before.y + 20);
  ASSERT_TRUE(WaitUntil([&] { return prefs->Frame().x == before.x + 30 && prefs->Frame().y == before.y + 20; }))
      << prefs->Frame().x << "," << prefs->Frame().y;
  Settle();
  EXPECT_FALSE(platform::WindowStyle::IsZoomed(prefs));
  EXPECT_EQ(prefs->Frame().width, before.width);
  EXPECT_EQ(prefs->Frame().height, before.height);
  EXPECT_EQ(prefs->ContentSize().height, height);

  // Its own height still follows the pane shown.
  ASSERT_EQ(Page("document.querySelector('.tab[data-p=sites]').click();1"), "1");
  ASSERT_TRUE(WaitUntil([&] {
    Pump();
    return Page("cur") == "sites" && Page("busy") == "false";
  }));
  const int sites = std::stoi(
      Page("document.getElementById('bar').offsetHeight+1+document.getElementById('p-sites').scrollHeight"));
  ASSERT_NE(sites, height);
  EXPECT_TRUE(WaitUntil([&] {
    Pump();
    clock_.Advance(PrefsWindow::kStepMs);
    return prefs->ContentSize().height == sites;
  })) << prefs->ContentSize().height << " for " << sites;
}

}  // namespace

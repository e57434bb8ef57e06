// The toolbar clicked for real: navigation tools, the star, the dark-mode
// switch, the overflow button, the context menu and a drag in the editor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/settings_browsing.h"
#include "core/settings_look.h"
#include "favorites/favorites_store.h"
#include "platform/pointer_input.h"
#include "platform/popup_menu.h"
#include "platform/snapshot.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "theme/theme.h"
#include "toolbar/toolbar.h"
#include "toolbar/toolbar_config.h"
#include "toolbar/toolbar_edit_window.h"
#include "window/input_window_fixture.h"

namespace {

using testinput::ClickAt;
using testinput::MoveTo;
using testinput::OnScreen;
using testinput::Xdo;
using testsupport::Response;

// Gives each test an empty favorites store, the default bar and the light theme. The fixed click
// positions and the colour limits below depend on that start.
class ToolbarInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    testsupport::Favs().Clear();
    Settings::Look().ToolbarItems.clear();
    Settings::Look().ThemeMode = "light";
    Theme::Refresh();
  }
  void TearDown() override {
    // The editor is closed while the base fixture's window set-up still stands.
    if (ToolbarEditWindow* editor = ToolbarConfig::EditorWin) editor->Close();
    InputWindowFixture::TearDown();
  }
  static bool MenuShown() {
    return WaitUntil([] { return !platform::popup::testing::ShownItems().empty(); });
  }
  // True once the current tab has the address and has finished loading. A missing tab gives false,
  // so the check can be polled while a window is still coming up.
  static bool Shows(MainWindow* window, const std::string& url) {
    BrowserTab* tab = window->CurrentTab();
    return tab && tab->State().PageURL() == url && !tab->State().IsLoading();
  }
  // The chrome's grey in the gap between the first two tool capsules.
  static platform::Color Gap(MainWindow* window) {
    // With nav and home first, the nav capsule covers x 10 to 88 and the home capsule starts at
    // 96, so 92 is the middle of the bare gap. A list that starts otherwise would put a tool under
    // this pixel.
    return platform::SnapshotContent(*window).PixelAt(92, 60);
  }
  // Keeps a picture of the window when DORV_SHOTS names a folder.
  static void Keep(MainWindow* window, const std::string& name) {
    const char* folder = std::getenv("DORV_SHOTS");
    if (!folder) return;
    // The stream is not checked: a folder that cannot be written to costs the picture, not the
    // test.
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        << platform::SnapshotContent(*window).EncodePNG();
  }
  const platform::Rect frame_{60, 40, 1100, 700};
};

TEST_F(ToolbarInputTest, BackForwardReloadStopAndHomeActOnTheCurrentTab) {
  Settings::Browsing().HomeURL = server_.URL("/c");
  // A page that never answers keeps the tab loading for as long as the test needs the stop state.
  server_.Route("/slow", Response{.never_answer = true});
  MainWindow* window = OpenAt({"a"}, frame_);
  window->NavigateTo(server_.URL("/b"));
  // The page can be shown before the button is enabled, so both are awaited; a real click on a
  // disabled button would be lost.
  ASSERT_TRUE(WaitUntil([&] { return Shows(window, server_.URL("/b")) && MainWindowProbe::Controls(*window).BackButton.IsEnabled(); }));

  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).BackButton, 17, 15));
  ASSERT_TRUE(WaitUntil(
      [&] { return Shows(window, server_.URL("/a")) && MainWindowProbe::Controls(*window).ForwardButton.IsEnabled(); }));
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).ForwardButton, 17, 15));
  ASSERT_TRUE(WaitUntil([&] { return Shows(window, server_.URL("/b")); }));

  // The address is the same before and after a reload, so a higher request count is what proves
  // that the page was fetched again.
  const std::size_t asked = server_.RequestCount("/b");
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).ReloadButton, 15, 15));
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/b") > asked && Shows(window, server_.URL("/b")); }));

  window->NavigateTo(server_.URL("/slow"));
  // The click must wait for the loading state, since the same button reloads when the tab is idle.
  ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab()->State().IsLoading(); }));
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).ReloadButton, 15, 15));  // the stop state
  ASSERT_TRUE(WaitUntil([&] { return !window->CurrentTab()->State().IsLoading(); }));
  // Once loading has stopped, the button is back to its reload caption.
  EXPECT_EQ(MainWindowProbe::Controls(*window).ReloadButton.Tooltip(), "Actualiser");

  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).HomeButton, 16, 15));
  ASSERT_TRUE(WaitUntil([&] { return Shows(window, server_.URL("/c")); }));
}

TEST_F(ToolbarInputTest, TheStarAddsThePageAndTakesItOutAgain) {
  MainWindow* window = OpenAt({"a"}, frame_);
  const std::string url = server_.URL("/a");
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).FavStar, 15, 15));
  ASSERT_TRUE(WaitUntil([&] { return window->IsFavorite(url); }));
  // The same click adds or removes depending on the current state, so the first change had to be
  // seen before this second click.
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).FavStar, 15, 15));
  ASSERT_TRUE(WaitUntil([&] { return !window->IsFavorite(url); }));
}

TEST_F(ToolbarInputTest, TheDarkToolSwitchesTheLookAndTheOverflowButtonRunsAHiddenTool) {
  // The list is written before the window opens, so the first layout already uses it. The dark
  // tool stands last and is therefore the last overflow entry later on.
  Settings::Look().ToolbarItems = "nav,home,pwd,zoom,addr,share,print,dark";
  MainWindow* window = OpenAt({"a"}, frame_);
  // The two limits, above 200 for light and below 80 for dark, lie far apart, so a half-changed
  // picture meets neither.
  ASSERT_TRUE(WaitUntil([&] { return Gap(window).Red() > 200; }));
  Keep(window, "toolbar-light");
  EXPECT_FALSE(MainWindowProbe::Controls(*window).ToolOverflow.IsVisible());

  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).DarkButton, 16, 15));
  ASSERT_TRUE(WaitUntil([&] { return Theme::DarkInForce() && Gap(window).Red() < 80; }));
  Keep(window, "toolbar-dark");

  const platform::Rect narrow{60, 40, 640, 700};
  window->SetFrame(narrow);
  // Three things must hold before the real click: the overflow button is shown, the dark tool has
  // left the row and the button has reached the screen. On a timeout the message gives the content
  // width and the number of hidden kinds.
  ASSERT_TRUE(WaitUntil([&] {
    return MainWindowProbe::Controls(*window).ToolOverflow.IsVisible() && !MainWindowProbe::Controls(*window).DarkButton.IsVisible() &&
           OnScreen(MainWindowProbe::Controls(*window).ToolOverflow);
  })) << window->ContentSize().width
      << " " << MainWindowProbe::Tools(*window).LastRow().hidden.size();
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).ToolOverflow, 10, 15));
  ASSERT_TRUE(MenuShown());
  const std::vector<platform::popup::testing::ShownItem> shown = platform::popup::testing::ShownItems();
  // Entries are compared with OverflowItems, not with the number of hidden kinds, because a kind
  // such as zoom gives two entries.
  ASSERT_EQ(shown.size(), Toolbar::OverflowItems(MainWindowProbe::Tools(*window).LastRow().hidden).size());
  EXPECT_EQ(shown.back().caption, "Activer/désactiver le mode sombre");  // the last item taken out
  // Positions count from 0, hence the size less one.
  ASSERT_TRUE(platform::popup::testing::PickShown(static_cast<int>(shown.size()) - 1));
  // Nav and home keep their places at this width, so the gap pixel still shows bare chrome.
  ASSERT_TRUE(WaitUntil([&] { return !Theme::DarkInForce() && Gap(window).Red() > 200; }));
}

TEST_F(ToolbarInputTest, TheContextMenuOpensTheEditorWhoseDragReordersTheBar) {
  MainWindow* window = OpenAt({"a"}, frame_);
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).ToolbarLayer, 92, 60, 1));  // a plain click on the bare row: nothing
  // The last argument is the mouse button: 3 is the right one, which brings the menu. The point is
  // the same gap between capsules that Gap() reads.
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).ToolbarLayer, 92, 60, 3));
  ASSERT_TRUE(MenuShown());
  const std::vector<platform::popup::testing::ShownItem> shown = platform::popup::testing::ShownItems();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Personnaliser la barre d'outils…");
  ASSERT_TRUE(platform::popup::testing::PickShown(0));
  ToolbarEditWindow* editor = nullptr;
  // The pointer is sent to fixed canvas positions, so the editor has to be visible and its opening
  // animation finished first.
  ASSERT_TRUE(WaitUntil([&] {
    editor = ToolbarConfig::EditorWin;
    return editor && editor->IsVisible() && !editor->Animating();
  }));

  // Home (left edge 102, 30 wide) dragged before the back and forward pair.
  ASSERT_TRUE(MoveTo(editor->EditCanvas, 117, 293));
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  // At 80 the item would still land after nav, whose centre is 61, and so keep its place. The next
  // move to 30 lies left of that centre and gives index 0.
  ASSERT_TRUE(MoveTo(editor->EditCanvas, 80, 296));
  ASSERT_TRUE(MoveTo(editor->EditCanvas, 30, 293));
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return Settings::Look().ToolbarItems == "home,nav,addr"; }));
  EXPECT_EQ(editor->Items(), (std::vector<std::string>{"home", "nav", "addr"}));
  // The main window follows the stored list: home's capsule now starts at 10 and is 32 wide, then
  // come a gap of 8 and an inset of 3, which puts the back button at 10 + 32 + 8 + 3 = 53.
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).HomeButton.Frame().x == 10; }));
  EXPECT_EQ(MainWindowProbe::Controls(*window).BackButton.Frame().x, 53);
}

}  // namespace

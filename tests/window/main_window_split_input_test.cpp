// Real mouse and keyboard on split view and the tab menu of a main window:
// the divider dragged with its pointer shape, the header's plates and
// crosses clicked, the tab menu opened with the secondary button and a new
// group's name typed into the prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_tabs.h"
#include "platform/loop.h"
#include "platform/pointer_input.h"
#include "platform/popup_menu.h"
#include "support/main_window_probe.h"
#include "tab/browser_tab.h"
#include "tabs/split_view.h"
#include "tabs/tab_strip.h"
#include "window/input_window_fixture.h"
#include "window/main_window.h"

namespace {

using testinput::ClickAt;
using testinput::MoveTo;
using testinput::Xdo;

class MainWindowSplitInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    Settings::Tabs().TabSleep = true;
  }

  // A window 1100 x 760 at (20, 20) with the pages, the first current.
  MainWindow* Open(const std::vector<std::string>& pages) { return OpenAt(pages, {20, 20, 1100, 760}); }

  bool Drag(const platform::View& view, int x, int y, const std::vector<std::pair<int, int>>& window_points,
            const platform::View& window_view) {
    if (!MoveTo(view, x, y) || !Xdo({"mousedown", "1"})) return false;
    for (auto [px, py] : window_points)
      if (!MoveTo(window_view, px, py)) return false;
    return Xdo({"mouseup", "1"});
  }

  static bool MenuShown() {
    return WaitUntil([] { return !platform::popup::testing::ShownItems().empty(); });
  }

};

TEST_F(MainWindowSplitInputTest, TheDividerIsDraggedAndTheHeaderMakesAPaneCurrentOrClosesIt) {
  MainWindow* window = Open({"a", "b"});
  const SplitView& split = MainWindowProbe::Split(*window);
  BrowserTab* a = window->Tabs().At(0);
  BrowserTab* b = window->Tabs().At(1);
  MainWindowProbe::Split(*window).With(1);
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Split(*window).Active() && split.Dir() == 0; }));
  platform::DrainPendingEvents();
  const SplitDivider& divider = *split.Divider();
  const SplitHeader& header = *split.Header();
  ASSERT_EQ(divider.Frame().x, 543);

  // Over the divider: the column-resize pointer and the grip lit.
  // (Until the X server has the divider's window where it was just shown, a move brings no crossing: again.)
  ASSERT_TRUE(WaitUntil(
      [&] {
        return MoveTo(header, 700, 10) && MoveTo(divider, 7, 300) &&
               WaitUntil([&] { return divider.Hovering; }, 250);
      }));
  EXPECT_EQ(divider.Cursor(), platform::CursorShape::ColumnResize);

  // Dragged to the left: the divider's middle follows the mouse (content
  // coordinates of the tab strip are the window's). Each press starts where
  // the pointer is not: a synchronised move to its own place waits in vain.
  ASSERT_TRUE(Drag(divider, 6, 320, {{400, 300}, {300, 320}}, MainWindowProbe::Controls(*window).TabBar));
  ASSERT_TRUE(WaitUntil([&] { return divider.Frame().x == 293 && !divider.Dragging; }))
      << divider.Frame().x;
  EXPECT_EQ(a->Web().Frame().width, 293);
  EXPECT_EQ(b->Web().Frame().x, 307);
  // Dragged back near the middle and let go: it snaps there.
  ASSERT_TRUE(Drag(divider, 7, 300, {{400, 300}, {570, 300}}, MainWindowProbe::Controls(*window).TabBar));
  ASSERT_TRUE(WaitUntil([&] { return split.Frac() == 0.5 && !divider.Dragging; })) << split.Frac();
  EXPECT_EQ(divider.Frame().x, 543);

  // A click on the right plate makes that pane current; above the divider nothing happens.
  ASSERT_TRUE(ClickAt(header, 548, 15));
  platform::DrainPendingEvents();
  EXPECT_EQ(window->CurrentTab(), a);
  ASSERT_TRUE(ClickAt(header, 800, 15));
  ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == b; }));
  EXPECT_TRUE(MainWindowProbe::Split(*window).Active());
  // Hovering the left pane's cross shows its dot; a click there closes that pane's tab.
  ASSERT_TRUE(MoveTo(header, 528, 15));
  ASSERT_TRUE(WaitUntil([&] { return header.HoverClose == 0 && header.HoverSide == 0; }));
  ASSERT_TRUE(ClickAt(header, 529, 16));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 1; }));
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  EXPECT_EQ(window->CurrentTab(), b);
  EXPECT_FALSE(header.IsVisible());
}

TEST_F(MainWindowSplitInputTest, TheTabMenuOpensAtTheSecondaryButtonAndItsPromptNamesAGroup) {
  MainWindow* window = Open({"a", "b", "c"});
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).TabBar, MainWindowProbe::Strip(*window).Geometry().TabX(1) + 100, 20, 3));
  ASSERT_TRUE(MenuShown());
  const std::vector<platform::popup::testing::ShownItem> shown = platform::popup::testing::ShownItems();
  ASSERT_EQ(shown.size(), 14u);
  EXPECT_EQ(shown[0].caption, "Épingler l'onglet");
  EXPECT_TRUE(shown[1].separator);
  EXPECT_EQ(shown[3].caption, "Groupe d'onglets");
  ASSERT_EQ(shown[3].submenu.size(), 1u);
  EXPECT_EQ(shown[3].submenu[0].caption, "Nouveau groupe…");
  EXPECT_EQ(shown[5].caption, "Mettre l'onglet en veille");
  EXPECT_TRUE(shown[13].enabled);

  // "Nouveau groupe…": the prompt takes at most 40 characters; Return accepts it.
  // The prompt is modal: the typing comes from a timer that runs while it waits.
  platform::CallLater(300, [] {
    Xdo({"search", "--sync", "--name", "^Nouveau groupe$", "windowfocus", "--sync", "%1"});
    Xdo({"type", "--delay", "5", "Lecture " + std::string(40, 'x')});
    Xdo({"key", "Return"});
  });
  ASSERT_TRUE(platform::popup::testing::PickShownIn(3, 0));
  EXPECT_EQ(window->Tabs().At(1)->State().GroupName(), "Lecture " + std::string(32, 'x'));
  EXPECT_EQ(window->Tabs().At(1)->State().GroupColor(), 1);

  // Picked for real: the sleep entry of the last tab.
  ASSERT_TRUE(WaitUntil([] { return platform::popup::testing::ShownItems().empty(); }));
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).TabBar, MainWindowProbe::Strip(*window).Geometry().TabX(2) + 90, 22, 3));
  ASSERT_TRUE(MenuShown());
  EXPECT_FALSE(platform::popup::testing::ShownItems().back().enabled);  // nothing right of the last tab
  ASSERT_TRUE(platform::popup::testing::PickShown(5));
  EXPECT_TRUE(window->Tabs().At(2)->State().Sleeping());
}

}  // namespace

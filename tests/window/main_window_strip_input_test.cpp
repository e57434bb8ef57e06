// Real clicks, drags and wheel turns on the tab strip of a main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_look.h"
#include "platform/loop.h"
#include "platform/pointer_input.h"
#include "platform/popup_menu.h"
#include "support/main_window_probe.h"
#include "tab/browser_tab.h"
#include "tabs/tab_strip.h"
#include "window/input_window_fixture.h"
#include "window/main_window.h"

namespace {

using testinput::ClickAt;
using testinput::MoveTo;
using testinput::Xdo;

class MainWindowStripInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    Settings::Look().IntegratedTitleBar = false;  // the strip starts 6 px from the left
  }

  // A window of 1000 x 700 at (20, 20) with the pages, the first current:
  // tabs of 230 px from 6, 236, 466 ...
  MainWindow* Open(const std::vector<std::string>& pages) { return OpenAt(pages, {20, 20, 1000, 700}); }

  static std::string Titles(const MainWindow* window) {
    std::string out;
    for (const auto& tab : window->Tabs()) out += tab->State().PageTitle().empty() ? "?" : tab->State().PageTitle();
    return out;
  }

  // Presses at (x, y) of the strip, moves through the points and releases at the last.
  bool Drag(const platform::View& strip, int x, int y, const std::vector<std::pair<int, int>>& path) {
    if (!MoveTo(strip, x, y) || !Xdo({"mousedown", "1"})) return false;
    for (auto [px, py] : path)
      if (!MoveTo(strip, px, py)) return false;
    return Xdo({"mouseup", "1"});
  }

};

TEST_F(MainWindowStripInputTest, ClicksSelectCloseAndOpenTabsAndTheHoverFollowsTheMouse) {
  MainWindow* window = Open({"a", "b", "c"});
  const platform::View& strip = MainWindowProbe::Controls(*window).TabBar;
  const TabStrip& tabs = MainWindowProbe::Strip(*window);

  ASSERT_TRUE(ClickAt(strip, 466 + 100, 20));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().CurrentIndex() == 2; }));
  EXPECT_TRUE(window->Tabs().At(2)->Web().IsVisible());
  EXPECT_FALSE(window->Tabs().At(0)->Web().IsVisible());

  // The cross of the middle tab closes it and remembers its page.
  ASSERT_TRUE(ClickAt(strip, 236 + 211, 21));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 2; }));
  EXPECT_EQ(Titles(window), "ac");
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  EXPECT_EQ(window->Tabs().Closed(), std::vector<std::string>{server_.URL("/b")});

  // The plus after the last tab opens the new-tab page as the current tab.
  ASSERT_TRUE(ClickAt(strip, tabs.Geometry().PlusX() + 18, 20));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 3; }));
  EXPECT_EQ(window->Tabs().CurrentIndex(), 2);

  // Hovering a tab names it and fades the highlight in; leaving the strip clears it.
  ASSERT_TRUE(MoveTo(strip, 10 + 100, 25));
  ASSERT_TRUE(WaitUntil([&] { return tabs.Hover() == "tab:0" && tabs.HoverLevel() == 1; }))
      << tabs.Hover() << " " << tabs.HoverLevel();
  ASSERT_TRUE(MoveTo(strip, 6 + 215, 22));
  ASSERT_TRUE(WaitUntil([&] { return tabs.Hover() == "close:0"; }));
  ASSERT_TRUE(MoveTo(strip, 500, 300));
  ASSERT_TRUE(WaitUntil([&] { return tabs.Hover().empty(); }));
}

TEST_F(MainWindowStripInputTest, DraggingATabReordersItAndTearingItOffOpensItInANewWindow) {
  MainWindow* window = Open({"a", "b", "c"});
  const platform::View& strip = MainWindowProbe::Controls(*window).TabBar;
  const TabStrip& tabs = MainWindowProbe::Strip(*window);

  // A press with a move of less than 6 px selects and reorders nothing.
  ASSERT_TRUE(Drag(strip, 236 + 100, 20, {{236 + 102, 21}, {236 + 103, 22}}));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().CurrentIndex() == 1 && tabs.DragIndex() == -1; }));
  EXPECT_EQ(Titles(window), "abc");

  // Dragged right across the strip, the first tab ends last and stays current.
  ASSERT_TRUE(Drag(strip, 6 + 100, 20, {{6 + 130, 22}, {300, 24}, {420, 26}, {566, 25}, {580, 24}}));
  ASSERT_TRUE(WaitUntil([&] { return Titles(window) == "bca" && tabs.DragIndex() == -1; }))
      << Titles(window);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 2);
  EXPECT_FALSE(tabs.DragActive());

  // Dragged far below the strip and released, a tab leaves for a window of its own.
  const std::size_t windows = MainWindows::Count();
  ASSERT_TRUE(Drag(strip, 236 + 100, 20, {{236 + 100, 50}, {236 + 120, 150}, {236 + 140, 300}}));
  ASSERT_TRUE(WaitUntil([&] { return MainWindows::Count() == windows + 1; }));
  EXPECT_EQ(Titles(window), "ba");
  auto* made = dynamic_cast<MainWindow*>(MainWindows::At(windows));
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return made->CurrentTab() && made->CurrentTab()->State().PageTitle() == "c"; }));
  EXPECT_TRUE(WaitUntil([&] { return made->Frame().x == 20 + 376 - 140 && made->Frame().y == 20 + 300 - 20; }))
      << made->Frame().x << "," << made->Frame().y;
}

TEST_F(MainWindowStripInputTest, TheWheelAndTheArrowsScrollAnOverflowingStripAndTheListPicksATab) {
  MainWindow* window = Open({"a", "b", "c"});
  for (int i = 0; i < 13; ++i) window->NewTab("");
  window->SelectTab(0);
  const TabStrip& tabs = MainWindowProbe::Strip(*window);
  ASSERT_TRUE(tabs.Geometry().Overflowing());
  ASSERT_EQ(tabs.Geometry().VisibleCount(), 11);  // (838 − 6) / 70, of 75 px
  const platform::View& strip = MainWindowProbe::Controls(*window).TabBar;
  ASSERT_EQ(tabs.First(), 0);

  ASSERT_TRUE(MoveTo(strip, 300, 20));
  ASSERT_TRUE(Xdo({"click", "5"}));  // down: towards later tabs
  ASSERT_TRUE(WaitUntil([&] { return tabs.First() == 1; }));
  ASSERT_TRUE(Xdo({"click", "5"}));
  ASSERT_TRUE(Xdo({"click", "5"}));
  ASSERT_TRUE(WaitUntil([&] { return tabs.First() == 3; }));
  ASSERT_TRUE(Xdo({"click", "4"}));  // up: back
  ASSERT_TRUE(WaitUntil([&] { return tabs.First() == 2; }));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Xdo({"click", "5"}));
  ASSERT_TRUE(WaitUntil([&] { return tabs.First() == 5; }));  // the last page: 16 − 11

  // The left arrow scrolls back by half the tabs in view.
  ASSERT_TRUE(ClickAt(strip, 838 + 14, 20));
  ASSERT_TRUE(WaitUntil([&] { return tabs.First() == 0; }));
  ASSERT_TRUE(ClickAt(strip, 838 + 28 + 14, 20));
  ASSERT_TRUE(WaitUntil([&] { return tabs.First() == 5; }));

  // The list button shows every tab; picking one selects it.
  ASSERT_TRUE(ClickAt(strip, 838 + 56 + 14, 20));
  ASSERT_TRUE(WaitUntil([] { return !platform::popup::testing::ShownItems().empty(); }));
  const auto items = platform::popup::testing::ShownItems();
  ASSERT_EQ(items.size(), 16u);
  EXPECT_EQ(items[1].caption, "b");
  EXPECT_TRUE(items[0].checked);
  ASSERT_TRUE(platform::popup::testing::PickShown(1));
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
}

}  // namespace

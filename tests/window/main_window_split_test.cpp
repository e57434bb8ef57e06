// Split view in a real main window on the virtual clock: two tabs side by
// side below the header, the animation's frames, the divider dragged and let
// go, the split closed with its animation or at once, and how the split
// meets selecting, closing, sleeping tabs and responsive mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/own_page.h"
#include "core/settings_look.h"
#include "platform/snapshot.h"
#include "support/main_window_probe.h"
#include "tab/browser_tab.h"
#include "tabs/split_view.h"
#include "tabs/tab_layout.h"
#include "theme/theme.h"
#include "window/main_window.h"
#include "window/main_window_fixture.h"

namespace {

using platform::Color;
using platform::Rect;
using testsupport::Response;

class MainWindowSplitTest : public testsupport::MainWindowFixture {
 protected:
  MainWindowSplitTest() : MainWindowFixture(true) {}  // reads the screen back

  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Look().ShowFavBar = false;  // the content starts at 78
    Theme::testing::SetMix(0);
    for (const char* name : {"a", "b", "c"})
      server_.Route(std::string("/") + name,
                    Response{.body = std::string("<!doctype html><title>") + name + "</title><body>" + name,
                             .headers = {{"Cache-Control", "no-store"}}});
  }

  std::string Url(const std::string& name) { return server_.URL("/" + name); }

  // A window 1100 x 760 with the pages, the first current.
  MainWindow* OpenPages(const std::vector<std::string>& pages) {
    MainWindow* window = Open(Url(pages[0]));
    for (std::size_t i = 1; i < pages.size(); ++i) window->NewTab(Url(pages[i]));
    window->SelectTab(0);
    window->SetFrame({30, 30, 1100, 760});
    EXPECT_TRUE(WaitUntil([&] { return window->ContentSize() == platform::Size{1100, 760}; }));
    for (std::size_t i = 0; i < pages.size(); ++i)
      EXPECT_TRUE(WaitUntil([&] { return Loaded(window->Tabs().At(i), Url(pages[i])); })) << pages[i];
    return window;
  }

  static Rect View(BrowserTab* tab) { return tab->Web().Frame(); }
  static bool Near(Color c, int red, int green, int blue) {
    return std::abs(c.Red() - red) <= 2 && std::abs(c.Green() - green) <= 2 && std::abs(c.Blue() - blue) <= 2;
  }

  // Lets the running animation finish.
  void Finish() { clock_.Advance(500); }
};

TEST_F(MainWindowSplitTest, TheMenuSplitsTheCurrentTabWithANewTabThatSlidesInFromTheRight) {
  MainWindow* window = OpenPages({"a"});
  SplitView& split = MainWindowProbe::Split(*window);
  BrowserTab* a = window->CurrentTab();
  MainWindowProbe::Split(*window).Toggle();
  ASSERT_EQ(window->Tabs().Count(), 2);
  BrowserTab* b = window->Tabs().At(1);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  EXPECT_EQ(split.A(), a);
  EXPECT_EQ(split.B(), b);
  EXPECT_TRUE(MainWindowProbe::Split(*window).Active());
  ASSERT_NE(split.Header(), nullptr);
  ASSERT_NE(split.Divider(), nullptr);
  // The first frame: a header 1 px high, the new pane still beyond the right edge.
  EXPECT_EQ(split.Header()->Frame(), (Rect{0, 78, 1100, 1}));
  EXPECT_TRUE(split.Header()->IsVisible());
  EXPECT_FALSE(split.Divider()->IsVisible());
  EXPECT_EQ(View(b).x, 1100);

  clock_.Advance(112);  // a quarter of the way: eased to 0.68
  EXPECT_EQ(split.Dir(), 1);
  EXPECT_NEAR(split.Progress(), 0.68, 0.01);
  EXPECT_GT(View(b).x, 557);
  EXPECT_LT(View(b).x, 1100);
  EXPECT_EQ(View(a).x, 0);
  EXPECT_EQ(View(a).width, View(b).x - 10);  // 14 × 0.68 apart
  EXPECT_FALSE(split.Divider()->IsVisible());

  Finish();
  EXPECT_EQ(split.Dir(), 0);
  EXPECT_EQ(split.Progress(), 1);
  EXPECT_EQ(View(a), (Rect{0, 108, 543, 652}));
  EXPECT_EQ(split.Divider()->Frame(), (Rect{543, 108, 14, 652}));
  EXPECT_EQ(View(b), (Rect{557, 108, 543, 652}));
  EXPECT_EQ(split.Header()->Frame(), (Rect{0, 78, 1100, 30}));
  EXPECT_EQ(split.Header()->SplitX, 543);
  EXPECT_TRUE(split.Divider()->IsVisible());
  EXPECT_TRUE(a->Web().IsVisible());
  EXPECT_TRUE(b->Web().IsVisible());
  EXPECT_EQ(split.Divider()->Cursor(), platform::CursorShape::Default);  // until the mouse comes over it
  ASSERT_TRUE(WaitUntil([&] { return OwnPage::IsNewTab(b->State().PageURL()) && !b->State().IsLoading(); }));

  // On screen: the header's grey band, the current (right) plate white with its
  // accent underline, the other plate a faint wash, the divider's grip.
  b->State().Retitle("Nouvel onglet");
  split.Repaint();
  const Color band = Color::Hex(0xF0F1F5);
  EXPECT_TRUE(WaitUntil([&] {
    platform::Picture shot = platform::SnapshotContent(*window);
    return shot.PixelAt(3, 90) == band && shot.PixelAt(550, 90) == band &&
           shot.PixelAt(1000, 84) == Color::Hex(0xFFFFFF) && shot.PixelAt(800, 104) == Color::Hex(0x0A64D8) &&
           shot.PixelAt(400, 84) != band && shot.PixelAt(400, 84) != Color::Hex(0xFFFFFF) &&
           Near(shot.PixelAt(550, 430), 179, 184, 193) && shot.PixelAt(545, 200) == band;
  }));
  if (const char* folder = std::getenv("DORV_WINDOW_SHOT")) {
    std::ofstream(std::string(folder) + "/split_window.png", std::ios::binary)
        << platform::SnapshotContent(*window).EncodePNG();
  }
}

TEST_F(MainWindowSplitTest, TheDividerFollowsTheMouseWithinAFifthOfEitherEdgeAndSnapsToTheMiddle) {
  MainWindow* window = OpenPages({"a", "b"});
  SplitView& split = MainWindowProbe::Split(*window);
  MainWindowProbe::Split(*window).With(1);
  // While the split opens, the divider does not move.
  split.DividerDragged(300);
  EXPECT_EQ(split.Frac(), 0.5);
  Finish();

  split.DividerDragged(0);
  EXPECT_EQ(split.Divider()->Frame().x, 217);
  EXPECT_EQ(View(split.A()).width, 217);
  EXPECT_EQ(View(split.B()).x, 231);
  EXPECT_EQ(split.Header()->SplitX, 217);
  split.DividerDragged(5000);
  EXPECT_EQ(split.Divider()->Frame().x, 869);
  EXPECT_EQ(View(split.B()), (Rect{883, 108, 217, 652}));

  // Let go near the middle: it snaps there; further off it stays.
  split.DividerDragged(570);  // (570 − 7) / 1086 = 0.518
  EXPECT_EQ(split.Divider()->Frame().x, 563);
  split.DividerReleased();
  EXPECT_EQ(split.Frac(), 0.5);
  EXPECT_EQ(split.Divider()->Frame().x, 543);
  split.DividerDragged(600);
  split.DividerReleased();
  EXPECT_DOUBLE_EQ(split.Frac(), 593.0 / 1086);

  // The place carries over to the next split of the window.
  MainWindowProbe::Split(*window).Toggle();
  Finish();
  ASSERT_FALSE(MainWindowProbe::Split(*window).Active());
  EXPECT_EQ(split.Divider()->Frame().x, TabLayout::kParkedX);
  MainWindowProbe::Split(*window).With(1);
  Finish();
  EXPECT_EQ(split.Divider()->Frame().x, 593);
}

TEST_F(MainWindowSplitTest, ClosingSlidesThePaneThatIsNotCurrentOutAndLeavesTheOtherAlone) {
  MainWindow* window = OpenPages({"a", "b"});
  SplitView& split = MainWindowProbe::Split(*window);
  BrowserTab* a = window->Tabs().At(0);
  BrowserTab* b = window->Tabs().At(1);

  // The left pane current: the right one slides out to the right.
  MainWindowProbe::Split(*window).With(1);
  Finish();
  ASSERT_EQ(window->CurrentTab(), a);
  MainWindowProbe::Split(*window).Toggle();
  EXPECT_EQ(split.Dir(), -1);
  EXPECT_EQ(split.Keep(), 0);
  EXPECT_FALSE(split.Divider()->IsVisible());
  clock_.Advance(224);
  EXPECT_GT(View(b).x, 557);
  EXPECT_EQ(View(a).x, 0);
  MainWindowProbe::Split(*window).Toggle();  // while closing: nothing
  EXPECT_EQ(split.Dir(), -1);
  split.Activate(1);  // the header does nothing during an animation
  EXPECT_EQ(window->CurrentTab(), a);
  Finish();
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  EXPECT_EQ(split.Dir(), 0);
  EXPECT_EQ(window->CurrentTab(), a);
  EXPECT_EQ(View(a), (Rect{0, 78, 1100, 682}));
  EXPECT_TRUE(a->Web().IsVisible());
  EXPECT_FALSE(b->Web().IsVisible());
  EXPECT_EQ(View(b).x, TabLayout::kParkedX);
  EXPECT_FALSE(split.Header()->IsVisible());
  EXPECT_EQ(split.Header()->LeftTab, nullptr);
  EXPECT_EQ(split.Divider()->Frame().x, TabLayout::kParkedX);

  // The right pane current (made so from the header): the left one slides out to the left.
  MainWindowProbe::Split(*window).With(1);
  Finish();
  split.Activate(1);
  EXPECT_EQ(window->CurrentTab(), b);
  EXPECT_TRUE(MainWindowProbe::Split(*window).Active());
  MainWindowProbe::Split(*window).Toggle();
  EXPECT_EQ(split.Keep(), 1);
  clock_.Advance(224);
  EXPECT_LT(View(a).x, 0);
  Finish();
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  EXPECT_EQ(window->CurrentTab(), b);
  EXPECT_EQ(View(b), (Rect{0, 78, 1100, 682}));
  EXPECT_FALSE(a->Web().IsVisible());
}

TEST_F(MainWindowSplitTest, SplittingAgainWhileOpeningTurnsBackFromTheProgressReached) {
  MainWindow* window = OpenPages({"a"});
  SplitView& split = MainWindowProbe::Split(*window);
  BrowserTab* a = window->CurrentTab();
  MainWindowProbe::Split(*window).Toggle();
  BrowserTab* b = window->CurrentTab();
  clock_.Advance(112);
  const double reached = split.Progress();
  MainWindowProbe::Split(*window).Toggle();
  EXPECT_EQ(split.Dir(), -1);
  EXPECT_EQ(split.Keep(), 1);            // the new tab is current: it stays
  EXPECT_GT(split.Progress(), reached);  // the closing curve from the same linear point
  EXPECT_LT(View(a).x, 0);               // from this frame on the left pane gives way
  clock_.Advance(48);
  EXPECT_LT(split.Progress(), 1);
  Finish();
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  EXPECT_EQ(window->CurrentTab(), b);
  EXPECT_EQ(window->Tabs().Count(), 2);
}

TEST_F(MainWindowSplitTest, TheSplitEndsAtOnceWhenATabOutsideItIsSelectedOrAPaneCloses) {
  MainWindow* window = OpenPages({"a", "b", "c"});
  SplitView& split = MainWindowProbe::Split(*window);
  BrowserTab* a = window->Tabs().At(0);
  BrowserTab* b = window->Tabs().At(1);
  BrowserTab* c = window->Tabs().At(2);

  // From the tab menu: the current tab stays current, on the left.
  MainWindowProbe::Split(*window).With(0);  // the current tab itself: nothing
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  MainWindowProbe::Split(*window).With(7);
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  MainWindowProbe::Split(*window).With(2);
  EXPECT_EQ(split.A(), a);
  EXPECT_EQ(split.B(), c);
  EXPECT_EQ(window->CurrentTab(), a);
  Finish();

  // Selecting the other pane keeps the split; selecting a third tab ends it at once.
  window->SelectTab(2);
  EXPECT_TRUE(MainWindowProbe::Split(*window).Active());
  EXPECT_TRUE(a->Web().IsVisible());
  window->SelectTab(1);
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  EXPECT_EQ(split.Dir(), 0);
  EXPECT_FALSE(a->Web().IsVisible());
  EXPECT_FALSE(c->Web().IsVisible());
  EXPECT_EQ(View(b), (Rect{0, 78, 1100, 682}));

  // "tabsplit" on another tab while a split is shown: the new pair at once.
  MainWindowProbe::Split(*window).With(0);
  Finish();
  MainWindowProbe::Split(*window).With(2);
  EXPECT_EQ(split.A(), b);
  EXPECT_EQ(split.B(), c);
  EXPECT_EQ(split.Dir(), 1);
  EXPECT_FALSE(a->Web().IsVisible());
  Finish();

  // The cross of the left pane: the other pane is selected, the crossed tab closes.
  split.Close(0);
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  EXPECT_EQ(window->Tabs().Count(), 2);
  EXPECT_EQ(window->CurrentTab(), c);
  EXPECT_EQ(window->Tabs().Closed(), std::vector<std::string>{Url("b")});
  EXPECT_EQ(View(c), (Rect{0, 78, 1100, 682}));

  // A pane closed any other way ends the split too.
  MainWindowProbe::Split(*window).With(0);
  Finish();
  window->CloseTab(0);
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  EXPECT_EQ(window->CurrentTab(), c);
  EXPECT_EQ(split.Header()->RightTab, nullptr);
}

TEST_F(MainWindowSplitTest, ASleepingTabTakenIntoTheSplitWakesAndResponsiveModeOpensNoSplit) {
  MainWindow* window = OpenPages({"a", "b"});
  SplitView& split = MainWindowProbe::Split(*window);
  BrowserTab* b = window->Tabs().At(1);
  ASSERT_TRUE(window->SleepTab(b, true));
  ASSERT_TRUE(WaitUntil([&] { return b->Web().URL() == "about:blank" && !b->Web().IsLoading(); }));
  const std::size_t loads = server_.RequestCount("/b");
  const std::int64_t begun = b->BeginCount();

  MainWindowProbe::Split(*window).With(1);
  EXPECT_FALSE(b->State().Sleeping());
  // Its page loads again from the server, and its events count again.
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/b") == loads + 1; }));
  ASSERT_TRUE(WaitUntil([&] { return b->BeginCount() == begun + 1 && Loaded(b, Url("b")); }));
  Finish();

  // Responsive mode: neither command opens a split, but "split" still closes one.
  MainWindowProbe::SetResponsiveW(*window, 375);
  MainWindowProbe::Split(*window).Toggle();
  EXPECT_EQ(split.Dir(), -1);
  Finish();
  ASSERT_FALSE(MainWindowProbe::Split(*window).Active());
  MainWindowProbe::Split(*window).Toggle();
  MainWindowProbe::Split(*window).With(1);
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  EXPECT_EQ(window->Tabs().Count(), 2);
}

}  // namespace

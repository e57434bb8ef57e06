// The tab strip of a real main window: its geometry from the window's tabs,
// the loading ring's tick on the virtual clock, closing tabs, moving a tab
// to another window or a new one, the all-tabs menu and the strip on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings_look.h"
#include "platform/canvas.h"
#include "platform/popup_menu.h"
#include "platform/snapshot.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"
#include "tabs/tab_closing.h"
#include "tabs/tab_strip.h"
#include "theme/theme.h"
#include "window/main_window.h"
#include "window/main_window_design.h"
#include "window/main_window_fixture.h"

namespace {

using platform::Color;
using platform::Rect;
using testsupport::LoopbackServer;
using testsupport::Response;

Response Page(const std::string& title) {
  return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" +
                  title + "</body></html>"};
}

class MainWindowStripTest : public testsupport::MainWindowFixture {
 protected:
  MainWindowStripTest() : MainWindowFixture(true) {}  // reads the screen back

  void SetUp() override {
    MainWindowFixture::SetUp();
    Settings::Look().ShowFavBar = false;
    Settings::Look().IntegratedTitleBar = false;  // the strip starts 6 px from the left
    Theme::testing::SetMix(0);
    for (const char* name : {"a", "b", "c", "d"}) server_.Route(std::string("/") + name, Page(name));
  }

  void TearDown() override {
    platform::popup::testing::SetHook(nullptr);
    MainWindowFixture::TearDown();
  }

  // A window at a known place, showing the pages named, the first current.
  MainWindow* Open(const std::vector<std::string>& pages, Rect frame = {40, 40, 1000, 700},
                   bool is_private = false) {
    MainWindow* window =
        MainWindow::Open(testsupport::TestProfile(), {.is_private = is_private, .first_url = pages.empty() ? "" : Url(pages[0])});
    for (std::size_t i = 1; i < pages.size(); ++i) window->NewTab(Url(pages[i]));
    window->SetFrame(frame);
    EXPECT_TRUE(WaitUntil([&] { return window->IsVisible() && window->Frame() == frame; })) << window->Frame().x;
    for (std::size_t i = 0; i < pages.size(); ++i) WaitLoaded(window, i, Url(pages[i]));
    return window;
  }

  std::string Url(const std::string& page) { return page.empty() ? "" : server_.URL("/" + page); }

  void WaitLoaded(MainWindow* window, std::size_t index, const std::string& url) {
    ASSERT_TRUE(WaitUntil([&] {
      BrowserTab* tab = window->Tabs().At(static_cast<int>(index));
      if (!tab) return false;
      return !tab->State().IsLoading() && !tab->State().PageTitle().empty() &&
             (url.empty() ? OwnPage::IsNewTab(tab->State().PageURL()) : tab->State().PageURL() == url);
    }));
  }

  static std::vector<std::string> Pages(const MainWindow* window) {
    std::vector<std::string> out;
    for (const auto& tab : window->Tabs()) {
      const std::string& url = tab->State().PageURL();
      out.push_back(OwnPage::IsNewTab(url) ? "new" : url.substr(url.rfind('/') + 1));
    }
    return out;
  }

};

TEST_F(MainWindowStripTest, TheStripGeometryComesFromTheWindowsTabsAndTitleBar) {
  MainWindow* window = Open({"a", "b", "c"});
  TabStrip& strip = MainWindowProbe::Strip(*window);
  window->Tabs().At(0)->State().Pin(window->Tabs().At(0)->State().PageURL());
  EXPECT_EQ(strip.Pad(), 6);
  EXPECT_EQ(window->PinnedCount(), 1);
  EXPECT_EQ(strip.Geometry().TabX(0), 6);
  EXPECT_EQ(strip.Geometry().TabW(0), 46);
  EXPECT_EQ(strip.Geometry().TabX(1), 52);
  EXPECT_EQ(strip.Geometry().TabWidth(), 230);  // (1000 − 6 − 46 − 84) / 2 = 432, at most 230
  EXPECT_EQ(strip.Geometry().PlusX(), 512);
  EXPECT_EQ(strip.PartAt(52 + 205, 20), "close:1");
  MainWindowProbe::SetOwnTitleBar(*window, true);
  EXPECT_EQ(strip.Pad(), 78);
  EXPECT_EQ(strip.Geometry().TabX(1), 124);
  MainWindowProbe::SetOwnTitleBar(*window, false);

  // Overflowing: scrolling is held within range and a tab is revealed from either side.
  for (int i = 0; i < 13; ++i) window->NewTab("");
  ASSERT_TRUE(strip.Geometry().Overflowing());
  EXPECT_EQ(strip.Geometry().VisibleCount(), 11);  // (838 − 52) / 70
  strip.Scroll(50);
  EXPECT_EQ(strip.First(), 4);
  strip.Scroll(-1);
  EXPECT_EQ(strip.Geometry().EffFirst(), 3);
  strip.Reveal(1);
  EXPECT_EQ(strip.First(), 0);
  strip.Reveal(15);
  EXPECT_EQ(strip.First(), 4);
  EXPECT_TRUE(strip.Geometry().TabVisible(15));
  EXPECT_FALSE(strip.Geometry().TabVisible(4));
}

TEST_F(MainWindowStripTest, TheLoadingRingTicksEvery80msWhileATabLoadsAndStopsByItself) {
  MainWindow* window = Open({"a", "b"});
  BrowserTab* first = window->Tabs().At(0);
  BrowserTab* second = window->Tabs().At(1);
  TabStrip& strip = MainWindowProbe::Strip(*window);
  ASSERT_FALSE(strip.AnyTabLoading());
  clock_.Advance(80);  // the ring of the first loads stops
  ASSERT_FALSE(strip.SpinRunning());
  strip.UpdateSpinner();
  EXPECT_FALSE(strip.SpinRunning());  // nothing loads: nothing is scheduled

  first->State().BeginLoad(50);
  strip.UpdateSpinner();
  clock_.Advance(40);
  strip.UpdateSpinner();  // a second call within 80 ms schedules no second tick
  clock_.Advance(40);
  EXPECT_DOUBLE_EQ(first->ShownProgress(), 15);
  clock_.Advance(80);
  EXPECT_DOUBLE_EQ(first->ShownProgress(), 25.5);
  EXPECT_TRUE(strip.SpinRunning());

  second->State().BeginLoad(10);
  clock_.Advance(80);
  EXPECT_DOUBLE_EQ(second->ShownProgress(), 3);
  EXPECT_NEAR(first->ShownProgress(), 32.85, 1e-9);

  // One of two finishes: it goes back to 0 at the next tick, the other goes on.
  first->State().EndLoad();
  clock_.Advance(80);
  EXPECT_EQ(first->ShownProgress(), 0);
  EXPECT_DOUBLE_EQ(second->ShownProgress(), 5.1);

  // The last one finishes: one more tick resets it and the chain stops.
  second->State().EndLoad();
  clock_.Advance(80);
  EXPECT_EQ(second->ShownProgress(), 0);
  EXPECT_FALSE(strip.SpinRunning());
  clock_.Advance(400);
  EXPECT_FALSE(strip.SpinRunning());

  // Loading again starts the ring from the beginning.
  second->State().BeginLoad(second->State().Progress());
  strip.UpdateSpinner();
  clock_.Advance(80);
  EXPECT_DOUBLE_EQ(second->ShownProgress(), 3);

  // A window that begins closing ends its chain at the next tick without a step.
  MainWindowProbe::SetClosed(*window, true);
  clock_.Advance(80);
  EXPECT_FALSE(strip.SpinRunning());
  EXPECT_DOUBLE_EQ(second->ShownProgress(), 3);
  strip.UpdateSpinner();
  EXPECT_FALSE(strip.SpinRunning());
}

TEST_F(MainWindowStripTest, ClosingTabsSelectsTheRightTabAndRemembersRealPages) {
  MainWindow* window = Open({"a", "b", "c", ""});
  window->SelectTab(2);

  window->CloseTab(0);  // left of the current tab: the same tab, one place to the left
  EXPECT_EQ(Pages(window), (std::vector<std::string>{"b", "c", "new"}));
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  window->CloseTab(2);  // right of it, and the new-tab page: not remembered
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  EXPECT_EQ(window->Tabs().Closed(), std::vector<std::string>{Url("a")});

  window->NewTab(Url("d"));
  WaitLoaded(window, 2, Url("d"));
  window->SelectTab(1);
  window->CloseTab(1);  // the current tab, not the last: its right neighbour
  EXPECT_EQ(Pages(window), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  window->CloseTab(1);  // the current tab and the last: its left neighbour
  EXPECT_EQ(window->Tabs().CurrentIndex(), 0);
  EXPECT_EQ(window->Tabs().Closed(), (std::vector<std::string>{Url("a"), Url("c"), Url("d")}));
  EXPECT_TRUE(window->CurrentTab()->Web().IsVisible());

  window->CloseTab(5);  // outside the tabs: nothing
  window->CloseTabQuiet(-1);
  EXPECT_EQ(window->Tabs().Count(), 1);

  // The last tab, closed quietly: nothing remembered, no current tab, the window goes 1 ms later.
  window->CloseTabQuiet(0);
  EXPECT_EQ(window->Tabs().CurrentIndex(), -1);
  EXPECT_EQ(window->CurrentTab(), nullptr);
  EXPECT_EQ(window->Tabs().Closed().size(), 3u);
  EXPECT_TRUE(Alive(window));
  clock_.Advance(1);
  EXPECT_TRUE(WaitUntil([&] { return !Alive(window); }));
}

TEST_F(MainWindowStripTest, ATabReleasedOverAnotherWindowMovesThereOrIntoANewWindow) {
  MainWindow* source = Open({"a", "b", "c"}, {40, 40, 700, 500});
  MainWindow* target = Open({"d"}, {300, 560, 700, 400});
  MainWindow* secret = Open({}, {800, 40, 700, 400}, true);
  ASSERT_TRUE(secret->PrivateWindow());

  // The drop band: the top 90 px over the whole width.
  const platform::Rect frame = target->Frame();
  EXPECT_TRUE(TabClosing::InDropBand(frame, 300, 649));
  EXPECT_FALSE(TabClosing::InDropBand(frame, 300, 650));
  EXPECT_FALSE(TabClosing::InDropBand(frame, 1000, 600));
  EXPECT_TRUE(TabClosing::InDropBand(frame, 999, 560));
  EXPECT_FALSE(TabClosing::InDropBand(frame, 299, 600));

  // Released in the other window's band (strip coordinates of the source): it goes there.
  source->MoveTabOut(1, 400 - 40, 580 - 40);
  EXPECT_EQ(Pages(source), (std::vector<std::string>{"a", "c"}));
  WaitLoaded(target, 1, Url("b"));
  EXPECT_EQ(target->Tabs().CurrentIndex(), 1);
  EXPECT_TRUE(source->Tabs().Closed().empty());

  // A private window's band does not take a normal window's tab: a new
  // normal window opens near the point with the source's size.
  const std::size_t windows = MainWindows::Count();
  source->MoveTabOut(1, 900 - 40, 60 - 40);
  ASSERT_EQ(MainWindows::Count(), windows + 1);
  auto* made = dynamic_cast<MainWindow*>(MainWindows::At(windows));
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->PrivateWindow());
  WaitLoaded(made, 0, Url("c"));
  EXPECT_TRUE(WaitUntil([&] { return made->Frame() == Rect{760, 40, 700, 500}; })) << made->Frame().x;
  EXPECT_EQ(Pages(source), std::vector<std::string>{"a"});
  EXPECT_EQ(secret->Tabs().Count(), 1);

  // A window's only tab: over nothing it stays; over a window it goes there and its window closes.
  source->MoveTabOut(0, 2000, 2000);
  EXPECT_EQ(MainWindows::Count(), windows + 1);
  EXPECT_EQ(Pages(source), std::vector<std::string>{"a"});
  source->MoveTabOut(0, 300 - 40, 565 - 40);
  EXPECT_FALSE(Alive(source));
  WaitLoaded(target, 2, Url("a"));

  // A tab without an address yet stays where it is.
  target->Tabs().At(0)->State().ShowAddress("");
  target->MoveTabOut(0, 900 - 300, 60 - 560);
  EXPECT_EQ(target->Tabs().Count(), 3);
}

TEST_F(MainWindowStripTest, APrivateWindowsTornOffTabOpensInANewPrivateWindow) {
  MainWindow* secret = Open({}, {40, 40, 700, 500}, true);
  secret->NewTab(Url("b"));
  WaitLoaded(secret, 1, Url("b"));
  const std::size_t windows = MainWindows::Count();
  secret->MoveTabOut(1, 100, 10);  // near the top-left corner of the screen
  ASSERT_EQ(MainWindows::Count(), windows + 1);
  auto* made = dynamic_cast<MainWindow*>(MainWindows::At(windows));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->PrivateWindow());
  WaitLoaded(made, 0, Url("b"));
  // The moved tab runs on the new window's own store, which keeps nothing, not on its old window's.
  const platform::WebContext moved = made->Tabs().At(0)->Web().Context();
  EXPECT_TRUE(moved.IsEphemeral());
  EXPECT_FALSE(moved == secret->Tabs().At(0)->Web().Context());
  EXPECT_FALSE(moved == platform::WebContext::Shared());
  EXPECT_TRUE(WaitUntil([&] { return made->Frame() == Rect{0, 30, 700, 500}; })) << made->Frame().y;
}

TEST_F(MainWindowStripTest, AWindowWhoseOnlyTabMovesAwayClosesAsWhenAskedTo) {
  // An ordinary window lets go of its watched tab and goes at once.
  MainWindow* target = Open({"d"}, {300, 560, 700, 400});
  MainWindow* source = Open({"a"}, {40, 40, 700, 500});
  BrowserTab* watched = source->CurrentTab();
  watched->Navigation().Watch(watched->State().PageURL());
  source->MoveTabOut(0, 300 - 40, 565 - 40);
  EXPECT_TRUE(source->IsClosing());
  EXPECT_FALSE(watched->Navigation().Watched());
  EXPECT_FALSE(Alive(source));
  WaitLoaded(target, 1, Url("a"));

  // A private one plays its closing veil first, then goes.
  MainWindow* secret_target = Open({"b"}, {800, 40, 700, 400}, true);
  MainWindow* secret = Open({"c"}, {40, 40, 700, 500}, true);
  ASSERT_TRUE(secret->PrivateWindow() && secret_target->PrivateWindow());
  secret->MoveTabOut(0, 900 - 40, 60 - 40);
  WaitLoaded(secret_target, 1, Url("c"));
  EXPECT_TRUE(MainWindowProbe::PrivateClosing(*secret));
  EXPECT_FALSE(secret->IsClosing());
  EXPECT_TRUE(Alive(secret));
  clock_.Advance(1360);  // the whole veil
  EXPECT_TRUE(WaitUntil([&] { return !Alive(secret); }));
}

TEST_F(MainWindowStripTest, TheAllTabsMenuListsEveryTabAndSelectsThePickedOne) {
  MainWindow* window = Open({"a", "b", "c"});
  window->Tabs().At(1)->State().Retitle(std::string(60, 'x'));
  window->Tabs().At(2)->State().JoinGroup("Travail", 0);
  window->SelectTab(1);
  std::vector<platform::popup::Item> offered;
  platform::popup::testing::SetHook([&](const std::vector<platform::popup::Item>& items) {
    offered = items;
    return std::optional<std::string>("tabgo:2");
  });
  MainWindowProbe::Strip(*window).ShowAllTabsMenu();
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0].caption, "a");
  EXPECT_EQ(offered[1].caption, std::string(56, 'x') + "…");
  EXPECT_EQ(offered[2].caption, "Travail · c");
  EXPECT_EQ(offered[2].tag, "tabgo:2");
  EXPECT_FALSE(offered[0].checked);
  EXPECT_TRUE(offered[1].checked);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 2);

  platform::popup::testing::SetHook([](const auto&) { return std::optional<std::string>(); });
  MainWindowProbe::Strip(*window).ShowAllTabsMenu();
  EXPECT_EQ(window->Tabs().CurrentIndex(), 2);
}

TEST_F(MainWindowStripTest, TheStripIsPaintedOnTheWindow) {
  MainWindow* window = Open({"a", "b"});
  window->SelectTab(0);
  const TabStripGeometry strip = MainWindowProbe::Strip(*window).Geometry();
  const int current = strip.TabX(0) + 100;
  const int other = strip.TabX(1) + 100;
  // The current tab's capsule over the chrome band's grey; the other tab's faint wash darkens it.
  Color seen_current, seen_other;
  EXPECT_TRUE(WaitUntil([&] {
    platform::Picture shot = platform::SnapshotContent(*window);
    seen_current = shot.PixelAt(current, 37);
    seen_other = shot.PixelAt(other, 37);
    return seen_current == Color::Hex(0xFFFFFF) && seen_other.Red() < 0xF3 && seen_other.Red() > 0xD0;
  })) << testsupport::Rgb(seen_current) << " and " << testsupport::Rgb(seen_other);
  if (const char* folder = std::getenv("DORV_WINDOW_SHOT")) {  // for a look by eye
    WaitUntil([] { return false; }, 1500);
    std::ofstream(std::string(folder) + "/strip_window.png", std::ios::binary)
        << platform::SnapshotContent(*window).EncodePNG();
  }
}

TEST_F(MainWindowStripTest, APagesLoadPaintsAgainOnlyItsTabsCellAndTheToolsThatShowItsChange) {
  using platform::canvas_testing::TakeAskedAreas;
  MainWindow* window = Open({"a", "b", "c"});
  window->SelectTab(0);
  MainWindowDesign& c = MainWindowProbe::Controls(*window);
  // Those that show nothing of a page, and the star and page tools a page like the one before leaves as they were.
  const std::vector<std::pair<const char*, platform::Canvas*>> unchanged{
      {"band", &c.GlassHost},  {"row", &c.ToolbarLayer}, {"home", &c.HomeButton}, {"more", &c.MoreButton},
      {"pwd", &c.PwdButton},   {"dark", &c.DarkButton},  {"overflow", &c.ToolOverflow},
      {"star", &c.FavStar},    {"zoomin", &c.ZoomInButton}, {"share", &c.ShareButton},
      {"print", &c.PrintButton}, {"insp", &c.InspButton}, {"reader", &c.ReaderButton}, {"forward", &c.ForwardButton}};
  struct Case {
    int tab;
    const char* page;
    bool tools;  // the current tab's: its load turns the reload tool and its new history the back tool
  };
  for (const Case& k : {Case{0, "d", true}, Case{2, "a", false}}) {
    SCOPED_TRACE(k.page);
    BrowserTab* tab = window->Tabs().At(k.tab);
    // Settled first: the selection's own repaint is behind.
    ASSERT_TRUE(WaitUntil([&] { return !window->Tabs().At(0)->State().IsLoading(); }));
    for (platform::Canvas* canvas : {&c.TabBar, &c.ReloadButton, &c.BackButton}) TakeAskedAreas(*canvas);
    for (const auto& [name, canvas] : unchanged) TakeAskedAreas(*canvas);
    tab->LoadURL(Url(k.page));
    WaitLoaded(window, static_cast<std::size_t>(k.tab), Url(k.page));

    const TabStripGeometry strip = MainWindowProbe::Strip(*window).Geometry();
    const Rect cell{strip.TabX(k.tab), 0, strip.TabW(k.tab), c.TabBar.Frame().height};
    const std::vector<Rect> strip_areas = TakeAskedAreas(c.TabBar);
    EXPECT_FALSE(strip_areas.empty());
    for (const Rect& area : strip_areas)
      EXPECT_TRUE(area.x >= cell.x && area.y >= 0 && area.x + area.width <= cell.x + cell.width &&
                  area.height <= cell.height)
          << area.x << "," << area.y << " " << area.width << "x" << area.height << " outside the cell at " << cell.x;
    EXPECT_EQ(!TakeAskedAreas(c.ReloadButton).empty(), k.tools);
    EXPECT_EQ(!TakeAskedAreas(c.BackButton).empty(), k.tools);
    for (const auto& [name, canvas] : unchanged) EXPECT_TRUE(TakeAskedAreas(*canvas).empty()) << name;
  }
}

TEST_F(MainWindowStripTest, EachTickOfTheLoadingRingPaintsAgainOnlyTheCellsOfTheRingsThatMoved) {
  using platform::canvas_testing::TakeAskedAreas;
  MainWindow* window = Open({"a", "b", "c"});
  MainWindowProbe::Activated(*window);
  if (!window->WindowIsKey()) GTEST_SKIP() << "the window manager gave the window no focus";
  TabStrip& strip = MainWindowProbe::Strip(*window);
  platform::Canvas& canvas = MainWindowProbe::Controls(*window).TabBar;
  clock_.Advance(3000);  // the ring of the first loads stops, the window's own later work is done
  ASSERT_FALSE(strip.SpinRunning());
  BrowserTab* loading = window->Tabs().At(1);
  loading->State().BeginLoad(50);
  strip.UpdateSpinner();
  TakeAskedAreas(canvas);
  const TabStripGeometry geometry = strip.Geometry();
  for (bool still_loading : {true, false}) {
    if (still_loading)
      loading->State().BeginLoad(loading->State().Progress());
    else
      loading->State().EndLoad();
    clock_.Advance(80);
    const std::vector<Rect> areas = TakeAskedAreas(canvas);
    ASSERT_FALSE(areas.empty()) << still_loading;
    for (const Rect& area : areas)
      EXPECT_TRUE(area.x == geometry.TabX(1) && area.width == geometry.TabW(1))
          << still_loading << ": " << area.x << " " << area.width;
  }
}

}  // namespace

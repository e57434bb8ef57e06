// This desktop's keys and mouse buttons for the commands that exist, under a
// window manager, with real keys and clicks: back and forward, the next and
// previous tab, a tab by its number, reload, the address field, a link opened
// in a new tab behind by the middle button, Ctrl or the link's menu (in front
// with Ctrl+Shift), the middle button closing a tab, a closed tab reopened in
// its place, and the tooltip of a tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pointer_input.h"
#include "platform/view.h"
#include "platform/webview.h"
#include "platform/window_menu_bar.h"
#include "support/main_window_probe.h"
#include "tabs/tab_strip.h"
#include "window/managed_window_fixture.h"

namespace {

using testinput::Xdo;
using testsupport::Response;

Response LinkPage(const std::string& title) {
  return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>" + title +
                  "</title></head><body style='margin:0'><a id='next' href='/b' "
                  "style='display:block;font-size:48px;padding:40px'>Bravo</a></body></html>"};
}

class LinuxBindingsTest : public testsupport::ManagedWindowFixture {
 protected:
  void SetUp() override {
    ManagedWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/a", LinkPage("Alpha"));
    server_.Route("/b", LinkPage("Bravo"));
    // A film that its button puts in the page's own full screen.
    server_.Route("/video", {.body = "<!doctype html><title>Video</title><body style='margin:0'>"
                                     "<div id=film style='background:#c33;width:320px;height:180px'></div>"
                                     "<button id=full style='font-size:40px' "
                                     "onclick='film.requestFullscreen()'>Plein</button></body>"});
  }

  bool Keys(const std::string& keys) { return Xdo({"key", "--clearmodifiers", keys}); }

  // The window in front with the keyboard focus in its page.
  MainWindow* OpenActive(const std::vector<std::string>& pages) {
    MainWindow* window = Open(server_.URL(pages[0]));
    WaitLoaded(window, server_.URL(pages[0]));
    for (std::size_t i = 1; i < pages.size(); ++i) {
      window->NewTab(server_.URL(pages[i]));
      WaitLoaded(window, server_.URL(pages[i]));
    }
    window->SelectTab(0);
    window->Present();
    EXPECT_TRUE(WaitUntil([&] { return window->IsActive(); }));
    window->CurrentTab()->Web().GrabFocus();
    return window;
  }

  void Go(MainWindow* window, const std::string& path) {
    window->NavigateTo(server_.URL(path));
    clock_.Advance(10);
    WaitLoaded(window, server_.URL(path));
  }

  // The middle of the page's link on the screen, in the view's coordinates.
  std::pair<int, int> LinkCentre(BrowserTab* tab, const std::string& id = "next") {
    const std::string r = RunScriptText(tab->Web(),
                                        "var b=document.getElementById('" + id + "').getBoundingClientRect();"
                                        "Math.round(b.left+b.width/2)+' '+Math.round(b.top+b.height/2)");
    const std::size_t space = r.find(' ');
    if (space == std::string::npos) return {0, 0};
    return {std::stoi(r.substr(0, space)), std::stoi(r.substr(space + 1))};
  }
};

TEST_F(LinuxBindingsTest, AltArrowsAndTheMouseButtonsGoBackAndForward) {
  MainWindow* window = OpenActive({"/a"});
  Go(window, "/b");
  BrowserTab* tab = window->CurrentTab();
  tab->Web().GrabFocus();

  ASSERT_TRUE(Keys("alt+Left"));
  WaitLoaded(window, server_.URL("/a"));
  ASSERT_TRUE(Keys("alt+Right"));
  WaitLoaded(window, server_.URL("/b"));

  ASSERT_TRUE(testinput::ClickAt(tab->Web(), 600, 500, 8));
  WaitLoaded(window, server_.URL("/a"));
  ASSERT_TRUE(testinput::ClickAt(tab->Web(), 600, 500, 9));
  WaitLoaded(window, server_.URL("/b"));
  // One press is one step: the buttons were not also taken by the page.
  Settle(300);
  EXPECT_EQ(tab->State().PageURL(), server_.URL("/b"));
  EXPECT_EQ(window->Tabs().Count(), 1);
}

TEST_F(LinuxBindingsTest, CtrlTabCtrlPageKeysAndCtrlDigitsSelectTabs) {
  MainWindow* window = OpenActive({"/a", "/b", "/a"});
  ASSERT_EQ(window->Tabs().CurrentIndex(), 0);
  struct Step {
    const char* keys;
    int index;
  };
  const Step steps[] = {
      {"ctrl+Tab", 1},  {"ctrl+Next", 2}, {"ctrl+Tab", 0},  {"ctrl+shift+Tab", 2},
      {"ctrl+Prior", 1}, {"ctrl+9", 2},   {"ctrl+1", 0},    {"ctrl+2", 1},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(Keys(step.keys));
    ASSERT_TRUE(WaitUntil([&] { return window->Tabs().CurrentIndex() == step.index; }))
        << step.keys << " left tab " << window->Tabs().CurrentIndex();
  }
  // A number past the last tab selects nothing.
  ASSERT_TRUE(Keys("ctrl+5"));
  Settle();
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
}

TEST_F(LinuxBindingsTest, F5ReloadsF6AndAltDGoToTheAddressField) {
  MainWindow* window = OpenActive({"/a"});
  const std::size_t asked = server_.RequestCount("/a");
  ASSERT_TRUE(Keys("F5"));
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/a") == asked + 1; }));
  WaitLoaded(window, server_.URL("/a"));

  ASSERT_TRUE(Keys("F6"));
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).AddressField.HasFocus(); }));
  window->CurrentTab()->Web().GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return !MainWindowProbe::Controls(*window).AddressField.HasFocus(); }));
  ASSERT_TRUE(Keys("alt+d"));
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).AddressField.HasFocus(); }));
}

TEST_F(LinuxBindingsTest, ALinkOpenedInANewTabOpensBehindAfterItsOpenerAndCtrlShiftBringsItToTheFront) {
  // Two links to /b: one for this tab, one the page means for a window of its own.
  server_.Route("/toc", {.body = "<!doctype html><html><head><meta charset='utf-8'><title>Sommaire</title></head>"
                                 "<body style='margin:0;font-size:48px'><a id='next' href='/b'>Bravo</a><br>"
                                 "<a id='own' href='/b' target='_blank'>Ailleurs</a></body></html>"});
  MainWindow* window = OpenActive({"/toc", "/a"});
  BrowserTab* first = window->CurrentTab();
  BrowserTab* last = window->Tabs().At(1);
  auto [x, y] = LinkCentre(first);
  auto [own_x, own_y] = LinkCentre(first, "own");
  ASSERT_GT(x, 0);
  ASSERT_GT(own_y, y);
  enum class How { Middle, Ctrl, Menu, MiddleOnOwnTarget, CtrlShift };
  struct Step {
    How how;
    int placed;   // the new tab's index: after the opener and the tabs it opened before
    int current;  // the opener stays current, but for Ctrl+Shift
  };
  const Step steps[] = {{How::Middle, 1, 0},
                        {How::Ctrl, 2, 0},
                        {How::Menu, 3, 0},
                        {How::MiddleOnOwnTarget, 4, 0},
                        {How::CtrlShift, 5, 5}};
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.how));
    std::vector<BrowserTab*> before;
    for (const auto& tab : window->Tabs()) before.push_back(tab.get());
    switch (step.how) {
      case How::Middle: ASSERT_TRUE(testinput::ClickAt(first->Web(), x, y, 2)); break;
      case How::MiddleOnOwnTarget: ASSERT_TRUE(testinput::ClickAt(first->Web(), own_x, own_y, 2)); break;
      case How::Ctrl:
        ASSERT_TRUE(testinput::MoveTo(first->Web(), x, y));
        ASSERT_TRUE(Xdo({"keydown", "ctrl"}) && Xdo({"click", "1"}) && Xdo({"keyup", "ctrl"}));
        break;
      case How::Menu:
        ASSERT_TRUE(testinput::ClickAt(first->Web(), x, y, 3));
        ASSERT_TRUE(WaitUntil([] { return !platform::webview_testing::LastLinkMenu().our_captions.empty(); }));
        ASSERT_TRUE(Keys("Escape"));
        ASSERT_TRUE(platform::webview_testing::ChooseNewTabItem());
        break;
      case How::CtrlShift:
        ASSERT_TRUE(testinput::MoveTo(first->Web(), x, y));
        ASSERT_TRUE(Xdo({"keydown", "ctrl+shift"}) && Xdo({"click", "1"}) && Xdo({"keyup", "ctrl+shift"}));
        break;
    }
    ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == static_cast<int>(before.size()) + 1; }));
    BrowserTab* made = window->Tabs().At(step.placed);
    ASSERT_TRUE(std::find(before.begin(), before.end(), made) == before.end()) << "no new tab there";
    EXPECT_TRUE(WaitUntil([&] { return Loaded(made, server_.URL("/b")); }));
    EXPECT_EQ(window->Tabs().CurrentIndex(), step.current);
    EXPECT_EQ(made->Web().IsVisible(), step.current == step.placed);
    EXPECT_EQ(first->State().PageURL(), server_.URL("/toc"));
    EXPECT_EQ(window->Tabs().Last(), last);
    if (step.current != 0) continue;
    EXPECT_TRUE(first->Web().IsVisible());
    first->Web().GrabFocus();
  }
}

TEST_F(LinuxBindingsTest, TheLinksMenuOffersANewTabInPlaceOfANewWindow) {
  MainWindow* window = OpenActive({"/a"});
  BrowserTab* first = window->CurrentTab();
  auto [x, y] = LinkCentre(first);
  ASSERT_GT(x, 0);

  ASSERT_TRUE(testinput::ClickAt(first->Web(), x, y, 3));
  ASSERT_TRUE(WaitUntil([] { return !platform::webview_testing::LastLinkMenu().our_captions.empty(); }));
  const platform::webview_testing::LinkMenu menu = platform::webview_testing::LastLinkMenu();
  EXPECT_FALSE(menu.new_window_item);
  EXPECT_EQ(menu.our_captions, std::vector<std::string>{"Ouvrir le lien dans un nouvel onglet"});
  ASSERT_TRUE(Keys("Escape"));
  ASSERT_TRUE(platform::webview_testing::ChooseNewTabItem());
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 2; }));
  EXPECT_TRUE(WaitUntil([&] { return Loaded(window->Tabs().At(1), server_.URL("/b")); }));
  EXPECT_EQ(first->State().PageURL(), server_.URL("/a"));
}

// The middle of tab index's cell on the strip, in the strip's coordinates.
std::pair<int, int> TabCentre(MainWindow* window, int index) {
  const TabStripGeometry strip = MainWindowProbe::Strip(*window).Geometry();
  return {strip.TabX(index) + strip.TabW(index) / 3, 20};
}

TEST_F(LinuxBindingsTest, TheMiddleButtonOnATabClosesItAPinnedOneToo) {
  MainWindow* window = OpenActive({"/a", "/b", "/a"});
  window->TogglePin(0);
  ASSERT_TRUE(window->Tabs().At(0)->State().Pinned());
  BrowserTab* current = window->CurrentTab();
  const platform::View& strip = MainWindowProbe::Controls(*window).TabBar;
  struct Step {
    int index;
    int count;      // tabs left
    bool pinned;    // whether a pinned tab is left
  };
  // A tab behind the current one, then the pinned current one.
  for (const Step& step : {Step{1, 2, true}, Step{0, 1, false}}) {
    auto [x, y] = TabCentre(window, step.index);
    ASSERT_TRUE(testinput::ClickAt(strip, x, y, 2));
    ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == step.count; })) << step.index;
    EXPECT_EQ(window->Tabs().At(0)->State().Pinned(), step.pinned);
    if (step.index == 1) EXPECT_EQ(window->CurrentTab(), current);  // the current tab stays
  }
  EXPECT_EQ(window->Tabs().Closed(), (std::vector<std::string>{server_.URL("/b"), server_.URL("/a")}));
}

TEST_F(LinuxBindingsTest, CtrlShiftTPutsAClosedTabBackWhereItWas) {
  MainWindow* window = OpenActive({"/a", "/b", "/a"});
  window->SelectTab(1);
  window->CurrentTab()->Web().GrabFocus();
  BrowserTab* last = window->Tabs().At(2);
  ASSERT_TRUE(Keys("ctrl+w"));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 2; }));
  ASSERT_TRUE(Keys("ctrl+shift+t"));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 3; }));
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  EXPECT_EQ(window->Tabs().Last(), last);
  EXPECT_TRUE(WaitUntil([&] { return Loaded(window->Tabs().At(1), server_.URL("/b")); }));
}

TEST_F(LinuxBindingsTest, HoveringATabShowsItsWholeTitleAndAddressAfterTheDesktopsDelay) {
  std::vector<std::string> pages;
  for (int i = 0; i < 10; ++i) {
    const std::string path = "/chapitre" + std::to_string(i);
    server_.Route(path, LinkPage("Chapitre " + std::to_string(i) + " : un titre bien trop long pour son onglet"));
    pages.push_back(path);
  }
  MainWindow* window = OpenActive(pages);
  const platform::View& strip = MainWindowProbe::Controls(*window).TabBar;
  ASSERT_LT(MainWindowProbe::Strip(*window).Geometry().TabW(0), 130);  // the titles are cut
  ASSERT_EQ(platform::view_testing::ShownTooltip(), "");
  auto tip = [&](int chapter) {
    return "Chapitre " + std::to_string(chapter) + " : un titre bien trop long pour son onglet\n" +
           server_.URL(pages[static_cast<std::size_t>(chapter)]);
  };
  for (int index : {7, 2}) {
    auto [x, y] = TabCentre(window, index);
    ASSERT_TRUE(testinput::MoveTo(strip, x, y));
    ASSERT_TRUE(testinput::MoveTo(strip, x + 2, y + 1));
    EXPECT_TRUE(WaitUntil([&] { return platform::view_testing::ShownTooltip() == tip(index); }))
        << platform::view_testing::ShownTooltip();
  }
  // Closed by the middle button, the tab gives its place to the next one, whose tooltip comes.
  auto [x, y] = TabCentre(window, 2);
  ASSERT_TRUE(testinput::ClickAt(strip, x + 2, y + 1, 2));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 9; }));
  ASSERT_TRUE(testinput::MoveTo(strip, x + 3, y + 1));
  EXPECT_TRUE(WaitUntil([&] { return platform::view_testing::ShownTooltip() == tip(3); }))
      << platform::view_testing::ShownTooltip();
  // Off the strip the tooltip goes.
  ASSERT_TRUE(testinput::MoveTo(window->CurrentTab()->Web(), 600, 500));
  EXPECT_TRUE(WaitUntil([] { return platform::view_testing::ShownTooltip().empty(); }));
}

TEST_F(LinuxBindingsTest, CtrlUShowsThePagesSourceAndCtrlHTheHistory) {
  MainWindow* window = OpenActive({"/a"});
  ASSERT_TRUE(Keys("ctrl+u"));
  ASSERT_TRUE(WaitUntil([&] {
    return window->Tabs().Count() == 2 && window->CurrentTab()->State().PageURL().find("rezuvid_source") != std::string::npos;
  }));
  window->SelectTab(0);
  window->CurrentTab()->Web().GrabFocus();
  ASSERT_TRUE(Keys("ctrl+h"));
  ASSERT_TRUE(WaitUntil([&] {
    return window->Tabs().Count() == 3 && window->CurrentTab()->State().PageURL().find("rezuvid_historique") != std::string::npos;
  }));
}

// F11 and the View menu's last item give the window the whole screen (the
// window manager's own state), F11 and Escape give its frame back.
TEST_F(LinuxBindingsTest, F11AndTheViewMenusItemGoFullScreenAndF11OrEscapeLeaveIt) {
  MainWindow* window = OpenActive({"/a"});
  const platform::Rect frame{120, 100, 900, 640};
  window->SetFrame(frame);
  ASSERT_TRUE(WaitUntil([&] { return window->Frame() == frame; }));
  auto full = [&] { return window->IsFullscreen() && window->Frame() == platform::Rect{0, 0, 1400, 1000}; };
  auto framed = [&] { return !window->IsFullscreen() && window->Frame() == frame; };

  ASSERT_TRUE(Keys("F11"));
  ASSERT_TRUE(WaitUntil(full)) << window->Frame().width << "x" << window->Frame().height;
  ASSERT_TRUE(Keys("F11"));
  ASSERT_TRUE(WaitUntil(framed));

  // F10 opens the application's menu; the View menu is the fourth, its item the last.
  ASSERT_TRUE(Keys("F10"));
  ASSERT_TRUE(WaitUntil([&] { return platform::menu_bar_testing::OpenMenu(*window) == 0; }));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Keys("Right"));
  ASSERT_TRUE(WaitUntil([&] { return platform::menu_bar_testing::OpenMenu(*window) == 3; }));
  ASSERT_TRUE(Keys("End"));
  ASSERT_TRUE(Keys("Return"));
  ASSERT_TRUE(WaitUntil(full));
  window->CurrentTab()->Web().GrabFocus();
  ASSERT_TRUE(Keys("Escape"));
  ASSERT_TRUE(WaitUntil(framed));
}

// A page's own full-screen button: its element gets the whole screen, with
// none of the window's chrome over it, and Escape gives the page its place back.
TEST_F(LinuxBindingsTest, APagesOwnFullScreenCoversTheWholeScreenAndEscapeLeavesIt) {
  MainWindow* window = OpenActive({"/video"});
  BrowserTab* tab = window->CurrentTab();
  const platform::Rect frame = window->Frame(), page = tab->Web().Frame();
  auto film = [&] { return RunScriptText(tab->Web(), "var r=film.getBoundingClientRect();r.width+'x'+r.height"); };

  ASSERT_TRUE(ClickElement(tab->Web(), "#full"));
  ASSERT_TRUE(WaitUntil([&] { return window->IsFullscreen() && tab->Web().Frame() == platform::Rect{0, 0, 1400, 1000}; }));
  ASSERT_TRUE(WaitUntil([&] { return film() == "1400x1000"; })) << film();
  EXPECT_FALSE(MainWindowProbe::Controls(*window).AddressField.IsOnScreen());
  EXPECT_FALSE(MainWindowProbe::Controls(*window).TabBar.IsOnScreen());

  ASSERT_TRUE(Keys("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !window->IsFullscreen() && window->Frame() == frame && tab->Web().Frame() == page; }));
  ASSERT_TRUE(WaitUntil([&] { return film() == "320x180"; })) << film();
  EXPECT_TRUE(MainWindowProbe::Controls(*window).AddressField.IsOnScreen());
  EXPECT_EQ(RunScriptText(tab->Web(), "String(document.fullscreenElement)"), "null");
  // The engine finishes its way out of full screen on timers of its own: a view
  // closed before they ran can take the process down.
  Go(window, "/a");
  Settle(500);
}

// A page's own full screen names its site, over the page, for its first
// seconds, and says that Escape leaves: a page filling the screen cannot pass
// for the browser's own bar unseen.
TEST_F(LinuxBindingsTest, APagesOwnFullScreenShowsANoticeNamingItsSiteAndEscape) {
  MainWindow* window = OpenActive({"/video"});
  BrowserTab* tab = window->CurrentTab();
  const platform::Canvas& notice = MainWindowProbe::Controls(*window).NoticeBox;
  const std::string site = "127.0.0.1:" + std::to_string(server_.Port());
  EXPECT_FALSE(notice.IsOnScreen());

  ASSERT_TRUE(ClickElement(tab->Web(), "#full"));
  ASSERT_TRUE(WaitUntil([&] { return window->IsFullscreen() && tab->Web().Frame() == platform::Rect{0, 0, 1400, 1000}; }));
  ASSERT_TRUE(WaitUntil([&] { return notice.IsOnScreen(); }));
  EXPECT_EQ(window->Notice().Text(), site + " est en plein écran. Appuyez sur Échap pour quitter.");
  const platform::Rect at = notice.Frame();
  EXPECT_EQ(at.x + at.width / 2, 700) << "centred over the page";
  EXPECT_LT(at.y, 100);
  // It goes after its seconds, and the page has the whole screen.
  clock_.Advance(FullscreenNotice::kShownMs);
  EXPECT_TRUE(WaitUntil([&] { return !notice.IsOnScreen(); }));
  EXPECT_TRUE(window->IsFullscreen());

  ASSERT_TRUE(Keys("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !window->IsFullscreen(); }));
  EXPECT_FALSE(notice.IsOnScreen());
  Go(window, "/a");
  Settle(500);
}

// A window closed on a page in its own full screen, or right after Escape while it leaves it: the
// program goes on, and lets the closed page's view go once the engine is done with it.
TEST_F(LinuxBindingsTest, AWindowClosedOnAPageInItsOwnFullScreenOrLeavingItLeavesTheProgramGoingOn) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "right after Escape" : "in full screen");
    MainWindow* window = OpenActive({"/video"});
    ASSERT_TRUE(ClickElement(window->CurrentTab()->Web(), "#full"));
    ASSERT_TRUE(WaitUntil([&] {
      return window->IsFullscreen() && window->CurrentTab()->Web().Frame() == platform::Rect{0, 0, 1400, 1000};
    }));
    if (escape) ASSERT_TRUE(Keys("Escape"));
    window->Close();
    ASSERT_TRUE(WaitUntil([&] { return !Alive(window); }));
    ASSERT_TRUE(WaitUntil([] { return platform::webview_testing::ViewsKeptLeavingFullscreen() == 0; }));
    MainWindow* next = OpenActive({"/a"});
    EXPECT_EQ(RunScriptText(next->CurrentTab()->Web(), "document.title"), "Alpha");
    next->Close();
    ASSERT_TRUE(WaitUntil([&] { return !Alive(next); }));
  }
}

// Ctrl+W on a page in its own full screen, or right after Escape while it leaves it: the tab
// closes, the program goes on, the window leaves full screen and shows the other tab's page with
// its chrome, and the closed page's view is let go once its page is out of full screen.
TEST_F(LinuxBindingsTest, CtrlWOnAPageInItsOwnFullScreenOrLeavingItClosesItsTabAndTheWindowGoesOn) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "right after Escape" : "in full screen");
    MainWindow* window = OpenActive({"/video", "/a"});
    BrowserTab* closing = window->CurrentTab();
    ASSERT_TRUE(ClickElement(closing->Web(), "#full"));
    ASSERT_TRUE(WaitUntil(
        [&] { return window->IsFullscreen() && closing->Web().Frame() == platform::Rect{0, 0, 1400, 1000}; }));
    if (escape) ASSERT_TRUE(Keys("Escape"));
    ASSERT_TRUE(Keys("ctrl+w"));
    ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 1; }));
    // The closed tab itself goes on the window's next turn, which the standing clock holds back:
    // its page answers first, so that its process has seen the tab closed when its view goes.
    EXPECT_EQ(RunScriptText(closing->Web(), "1"), "1");
    Go(window, "/b");
    ASSERT_TRUE(WaitUntil([] { return platform::webview_testing::ViewsKeptLeavingFullscreen() == 0; }));
    ASSERT_TRUE(WaitUntil([&] { return !window->IsFullscreen(); }));
    ASSERT_TRUE(WaitUntil([&] {
      return window->CurrentTab()->Web().IsOnScreen() && MainWindowProbe::Controls(*window).AddressField.IsOnScreen();
    }));
    EXPECT_TRUE(MainWindowProbe::Controls(*window).TabBar.IsOnScreen());
    Go(window, "/a");
    window->Close();
    ASSERT_TRUE(WaitUntil([&] { return !Alive(window); }));
  }
}

}  // namespace


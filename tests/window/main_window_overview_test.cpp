// The tab overview and tab search on real windows: thumbnails of loaded tabs,
// the overview's opening, toggling and fading, its page commands, and the
// tab search card across windows. Page commands are given as the pages send
// them: as navigations their views refuse.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/own_page.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "core/text.h"
#include "newtab/new_tab_page.h"
#include "platform/crypto.h"
#include "platform/appearance.h"
#include "platform/files.h"
#include "platform/snapshot.h"
#include "support/colours.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/main_window_probe.h"
#include "support/page_contrast.h"
#include "support/virtual_clock.h"
#include "support/window_watch.h"
#include "tab/browser_tab.h"
#include "tab/tab_thumbs.h"
#include "tabs/tab_overview.h"
#include "tabs/tab_overview_page.h"
#include "tabs/tab_overview_view.h"
#include "tabs/tab_search_page.h"
#include "tabs/tab_search_view.h"
#include "tabs/tab_search_window.h"
#include "window/main_window.h"
#include "window/main_window_fixture.h"

namespace {

using platform::Color;

bool Near(Color a, Color b) { return testsupport::Near(a, b, 39); }

// The picture a thumbnail holds.
std::optional<platform::Picture> ThumbPicture(const std::string& thumb) {
  if (thumb.rfind(ThumbCapture::kPrefix, 0) != 0) return std::nullopt;
  auto jpeg = platform::crypto::Base64Decode(thumb.substr(ThumbCapture::kPrefix.size()));
  return jpeg ? platform::Picture::Decode(*jpeg) : std::nullopt;
}

class MainWindowOverviewTest : public testsupport::MainWindowFixture {
 protected:
  MainWindowOverviewTest() : MainWindowFixture(true) {}  // reads the screen back

  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Look().ShowFavBar = false;
    settle_ms_ = 300;  // the overview's fades end
    TabOverviewPage::ClosedAt.reset();
    server_.Route("/a", testsupport::ColouredPage("Alpha", "#ff0000"));
    server_.Route("/b", testsupport::ColouredPage("Bravo", "#00ff00"));
    server_.Route("/c", testsupport::ColouredPage("Charlie", "#0000ff"));
  }

  void TearDown() override {
    platform::SetAppLook(platform::AppLook::Light);
    if (TabSearchPage::Current) TabSearchPage::Current->Close();
    MainWindowFixture::TearDown();
  }

  // A window showing the three pages, the last one current.
  MainWindow* OpenThree() {
    const std::string a = server_.URL("/a"), b = server_.URL("/b"), c = server_.URL("/c");
    MainWindow* window = Open(a);
    window->NewTab(b);
    window->NewTab(c);
    EXPECT_TRUE(WaitUntil([&] {
      if (window->Tabs().Count() != 3) return false;
      for (const auto& t : window->Tabs())
        if (t->State().IsLoading() || t->State().PageTitle().empty()) return false;
      return true;
    }));
    return window;
  }
  // Turns the loop, moving the virtual clock on by 1 ms each time, until done holds.
  bool RunUntil(const std::function<bool()>& done, int timeout_ms = testsupport::kWaitMs) {
    return WaitUntil(
        [&] {
          clock_.Advance(1);
          return done();
        },
        timeout_ms);
  }
  static TabOverview& Overview(MainWindow* window) { return MainWindowProbe::Overview(*window); }
  // Gives the overview a page command as its page would send it.
  static void Send(MainWindow* window, const std::string& command) {
    TabOverviewView* view = Overview(window).View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Event_CancelLoad("http://vovazur.ido/" + command + "&_=1700000000000"));
  }
  std::string PageText(platform::WebView& view, const std::string& script) {
    return RunScriptText(view, script);
  }
  // What a web view draws, at its own size.
  std::optional<platform::Picture> Drawn(platform::WebView& view) {
    bool done = false;
    std::optional<platform::Picture> shot;
    view.Snapshot(0, [&](std::optional<platform::Picture> p) {
      shot = std::move(p);
      done = true;
    });
    return WaitUntil([&] { return done; }) ? shot : std::nullopt;
  }
  bool PageFile(const char* name) { return platform::files::Exists(platform::files::TempFolder() / name); }
  // Turns the loop, moving the virtual clock on by 50 ms each time, until done holds.
  bool RunLong(const std::function<bool()>& done) {
    return WaitUntil([&] {
      clock_.Advance(50);
      return done();
    });
  }
  // The window's start page made ahead, loaded.
  BrowserTab* ReadyStart(MainWindow* window) {
    BrowserTab* ready = nullptr;
    EXPECT_TRUE(RunLong([&] {
      ready = MainWindowProbe::ReadyStartPage(*window);
      return ready && Loaded(ready, OwnPage::FileURL(NewTabPage::kFileName)) && !ready->Web().IsLoading();
    }));
    return ready;
  }
  // The overview made ahead beside the window's ready start page, loaded. The window's tries to make
  // it run on the virtual clock, which the wait for that start page moves on: under load they may
  // all have come before it, so they start again from here, as they do after each load.
  TabOverviewView* ReadyOverview(MainWindow* window) {
    Overview(window).PageLoaded();
    TabOverviewView* made = nullptr;
    EXPECT_TRUE(RunLong([&] {
      made = Overview(window).Ready();
      return made && !made->IsLoading() && PageText(*made, "typeof dorvSetData") == "function";
    }));
    return made;
  }
  // Opens the overview and waits until it shows with its entry played.
  TabOverviewView* Shown(MainWindow* window) {
    Overview(window).Open();
    if (!RunUntil([&] { return Overview(window).View() != nullptr; })) return nullptr;
    TabOverviewView* view = Overview(window).View();
    return WaitUntil([&] { return PageText(*view, "document.body.className") == "go"; }) ? view : nullptr;
  }

};

TEST_F(MainWindowOverviewTest, ThreeLoadedTabsShowTheirPicturesInTheOverviewAndAChosenTileIsSelected) {
  MainWindow* window = OpenThree();
  BrowserTab *a = window->Tabs().At(0), *b = window->Tabs().At(1), *c = window->Tabs().At(2);
  // 1.4 s after the loads, the current tab is pictured; each tab left is pictured as it is left.
  clock_.Advance(1400);
  ASSERT_TRUE(WaitUntil([&] { return !c->State().Thumb().empty() && !ThumbCapture::Busy(); }));
  for (int next : {0, 1, 2}) {
    BrowserTab* left = window->CurrentTab();
    left->State().KeepThumb("");
    window->SelectTab(next);
    ASSERT_TRUE(WaitUntil([&] { return !left->State().Thumb().empty() && !ThumbCapture::Busy(); })) << left->State().PageURL();
  }
  struct Expect {
    BrowserTab* tab;
    Color colour;
  };
  for (const Expect& e :
       {Expect{a, Color::Hex(0xFF0000)}, Expect{b, Color::Hex(0x00FF00)}, Expect{c, Color::Hex(0x0000FF)}}) {
    std::optional<platform::Picture> p = ThumbPicture(e.tab->State().Thumb());
    ASSERT_TRUE(p) << e.tab->State().PageURL();
    EXPECT_EQ(p->Width(), 440);
    EXPECT_TRUE(Near(p->PixelAt(220, p->Height() / 2), e.colour)) << e.tab->State().PageURL();
  }

  // The overview shows once the current tab's picture is taken, within 280 ms of being asked for,
  // over the web content below the chrome.
  c->State().KeepThumb("");
  MainWindowProbe::Overview(*window).Open();
  EXPECT_EQ(Overview(window).View(), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return !c->State().Thumb().empty() && !ThumbCapture::Busy(); }));
  clock_.Advance(0);
  ASSERT_NE(Overview(window).View(), nullptr);
  TabOverviewView& view = *Overview(window).View();
  const platform::Size size = window->ContentSize();
  EXPECT_EQ(view.Frame(), (platform::Rect{0, 78, size.width, size.height - 78}));
  EXPECT_TRUE(PageFile("rezuvid_apercu.html"));
  // Loaded, it plays its entry: the window starts it once the page has loaded, not only the
  // page's own timer 1.5 s later. (That timer holds the first entry function, so a stand-in put
  // in its place hears the window only.)
  ASSERT_TRUE(WaitUntil([&] { return PageText(view, "document.body.className") == "go"; }));
  ASSERT_EQ(PageText(view, "window.dorvPlay=function(){document.body.dataset.by='window'};'ok'"), "ok");
  view.Event_DocumentComplete();
  EXPECT_TRUE(WaitUntil([&] { return PageText(view, "document.body.dataset.by") == "window"; }));
  EXPECT_EQ(
      PageText(view, "[].map.call(document.querySelectorAll('.t .s'),function(e){return e.src}).join(' ')"),
      a->State().Thumb() + " " + b->State().Thumb() + " " + c->State().Thumb());
  EXPECT_EQ(PageText(view, "document.querySelector('.t.cur .n').textContent"), "Charlie");

  // As drawn: the first tile's frame shows the red page. (The view's own picture: other
  // tests' windows may lie over this one on the shared display.)
  const std::string at = PageText(view,
                                  "var r=document.querySelector('.th').getBoundingClientRect();"
                                  "Math.round(r.left+r.width/2)+','+Math.round(r.top+r.height/2)");
  const int x = std::stoi(at), y = std::stoi(at.substr(at.find(',') + 1));
  EXPECT_TRUE(WaitUntil([&] {
    std::optional<platform::Picture> shot = Drawn(view);
    return shot && Near(shot->PixelAt(x, y), Color::Hex(0xFF0000));
  })) << x
      << "," << y;
  if (const char* folder = std::getenv("DORV_WINDOW_SHOT")) {  // for a look by eye
    window->Present();
    WaitUntil([] { return false; }, 1200);
    std::ofstream(std::string(folder) + "/tab_overview.png", std::ios::binary)
        << platform::SnapshotContent(*window).EncodePNG();
  }

  // A click on the first tile selects its tab and closes the overview with a fade.
  PageText(view, "document.querySelector('.t').click()");
  ASSERT_TRUE(RunUntil([&] { return window->Tabs().CurrentIndex() == 0; }));
  EXPECT_EQ(Overview(window).View(), nullptr);
  ASSERT_EQ(Overview(window).Fading(), &view);
  EXPECT_EQ(view.Owner, nullptr);
  EXPECT_TRUE(PageFile("rezuvid_apercu.html"));
  clock_.Advance(210);
  EXPECT_EQ(Overview(window).Fading(), nullptr);
  EXPECT_FALSE(PageFile("rezuvid_apercu.html"));
}

TEST_F(MainWindowOverviewTest, TheCommandTogglesAndWaitsAfterAClose) {
  MainWindow* window = Open(server_.URL("/a"));
  window->NewTab(server_.URL("/b"));
  // Asked twice in a row: one overview.
  MainWindowProbe::Overview(*window).Open();
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);
  TabOverviewView* first = Overview(window).View();
  ASSERT_NE(first, nullptr);
  clock_.Advance(10);
  EXPECT_EQ(Overview(window).View(), first);

  // Asked while open: it closes. Within 0.45 s of that, asking does nothing; then it opens again.
  MainWindowProbe::Overview(*window).Open();
  EXPECT_EQ(Overview(window).View(), nullptr);
  EXPECT_EQ(Overview(window).Fading(), first);
  clock_.Advance(169);
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);
  EXPECT_EQ(Overview(window).View(), nullptr);
  MainWindowProbe::Overview(*window).Open();  // 449 ms after the close: still nothing
  clock_.Advance(1);
  MainWindowProbe::Overview(*window).Open();  // 450 ms after
  clock_.Advance(280);
  ASSERT_NE(Overview(window).View(), nullptr);
  EXPECT_EQ(Overview(window).Fading(), nullptr);

  // A tab chosen in the strip closes it; so does an address typed.
  window->SelectTab(0);
  EXPECT_EQ(Overview(window).View(), nullptr);
  clock_.Advance(450);
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);
  ASSERT_NE(Overview(window).View(), nullptr);
  window->NavigateTo(server_.URL("/c"));
  EXPECT_EQ(Overview(window).View(), nullptr);
  // Closing the overview again at once ends the older fade first: one view fades at a time.
  clock_.Advance(450);
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);
  TabOverviewView* second = Overview(window).View();
  MainWindowProbe::Overview(*window).Open();
  EXPECT_EQ(Overview(window).Fading(), second);
  clock_.Advance(210);
  EXPECT_EQ(Overview(window).Fading(), nullptr);
}

TEST_F(MainWindowOverviewTest, PageCommandsCloseTabsKeepingTheOverviewAndSelectOrOpenTabs) {
  MainWindow* window = OpenThree();
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);
  ASSERT_NE(Overview(window).View(), nullptr);
  TabOverviewView& view = *Overview(window).View();
  ASSERT_TRUE(WaitUntil([&] { return PageText(view, "document.body.className") == "go"; }));

  // The view lets only its page load; commands go to the window, one per turn.
  EXPECT_FALSE(view.Event_CancelLoad(OwnPage::FileURL("rezuvid_apercu.html")));
  EXPECT_TRUE(view.Event_CancelLoad(OwnPage::FileURL("rezuvid_apercu.html.old")));
  EXPECT_TRUE(view.Event_CancelLoad(OwnPage::FileURL("rezuvid_newtab.html")));
  EXPECT_TRUE(view.Event_CancelLoad("file:///tmp/rezuvid_apercu.html"));
  EXPECT_TRUE(view.Event_CancelLoad(server_.URL("/a")));
  EXPECT_EQ(Overview(window).CommandsWaiting(), 0u);

  // Closing the current tab: its neighbour becomes current, the overview stays and redraws.
  Send(window, "ovclose?i=2");
  EXPECT_EQ(window->Tabs().Count(), 3);  // not inside the page's navigation
  clock_.Advance(1);
  ASSERT_EQ(window->Tabs().Count(), 2);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  ASSERT_EQ(Overview(window).View(), &view);
  EXPECT_FALSE(Overview(window).Keeping());
  EXPECT_TRUE(
      WaitUntil([&] { return PageText(view, "document.querySelectorAll('.t:not(.new)').length") == "2"; }));
  EXPECT_EQ(PageText(view, "document.getElementById('cnt').textContent"), "2 onglets");

  // Two commands at once run in their order; "ovgo" without an index only closes the overview.
  Send(window, "close?");
  Send(window, "ovgo?");
  clock_.Advance(1);
  EXPECT_EQ(Overview(window).View(), nullptr);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  clock_.Advance(1);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  EXPECT_EQ(window->Tabs().Count(), 2);
  // A command of the fading page reaches nobody.
  EXPECT_TRUE(view.Event_CancelLoad("http://vovazur.ido/ovclose?i=0&_=1"));
  clock_.Advance(1);
  EXPECT_EQ(window->Tabs().Count(), 2);

  // "ovgo" selects the tab; "ovnew" opens the new-tab page.
  clock_.Advance(450);
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);
  Send(window, "ovgo?i=0");
  clock_.Advance(1);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 0);
  EXPECT_EQ(Overview(window).View(), nullptr);
  clock_.Advance(450);
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);
  Send(window, "ovnew?");
  clock_.Advance(1);
  ASSERT_EQ(window->Tabs().Count(), 3);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 2);
  EXPECT_TRUE(MainWindow::IsStartPage(window->CurrentTab()->State().PageURL()) ||
              window->CurrentTab()->State().PageURL().empty());

  // Closing the last tab from the overview closes the window (which then goes).
  const testsupport::WindowWatch watch(window);
  clock_.Advance(450);
  MainWindowProbe::Overview(*window).Open();
  clock_.Advance(280);
  for (int i = 0; i < 3; ++i) {
    Send(window, "ovclose?i=0");
    clock_.Advance(1);
  }
  EXPECT_TRUE(window->Tabs().Empty());
  EXPECT_TRUE(RunUntil([&] { return watch.Closed(); }));
}

TEST_F(MainWindowOverviewTest, TheOverviewAndTabSearchReadInEitherLook) {
  MainWindow* window = OpenThree();
  platform::SetAppLook(platform::AppLook::Dark);
  // Measured in each look once its rules hold and the cards have risen in.
  auto expect_read = [&](platform::WebView& view) {
    for (const bool dark : {true, false}) {
      SCOPED_TRACE(dark ? "dark" : "light");
      platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
      ASSERT_TRUE(WaitUntil([&] {
        return PageText(view, "matchMedia('(prefers-color-scheme: dark)').matches") == (dark ? "true" : "false");
      }));
      std::string lines;
      EXPECT_TRUE(RunUntil([&] {
        if (PageText(view, testsupport::PageSettledScript()) != "true") return false;
        lines = PageText(view, testsupport::PageContrastScript());
        return testsupport::PageTexts(lines).size() >= 3;
      }));
      testsupport::ExpectPageTextsRead(lines, 3u);
    }
  };
  TabOverviewView* overview = Shown(window);
  ASSERT_NE(overview, nullptr);
  {
    SCOPED_TRACE("overview");
    expect_read(*overview);
  }
  Overview(window).Hide();
  window->OpenTabSearch();
  TabSearchWindow* search = TabSearchPage::Current;
  ASSERT_NE(search, nullptr);
  clock_.Advance(1);
  TabSearchView& view = *search->View();
  ASSERT_TRUE(WaitUntil([&] { return PageText(view, "document.querySelectorAll('.row').length") == "3"; }));
  SCOPED_TRACE("tab search");
  expect_read(view);
}

TEST_F(MainWindowOverviewTest, TabSearchListsTheTabsOfAllWindowsOfOneKindAndActsOnTheirOwnWindow) {
  const std::string a = server_.URL("/a"), b = server_.URL("/b"), c = server_.URL("/c");
  MainWindow* first = Open(a);
  first->NewTab(b);
  MainWindow* second = Open(c);
  ASSERT_TRUE(WaitUntil([&] {
    return first->Tabs().At(0)->State().PageTitle() == "Alpha" && first->Tabs().At(1)->State().PageTitle() == "Bravo" &&
           second->CurrentTab()->State().PageTitle() == "Charlie";
  }));
  first->Present();

  first->OpenTabSearch();
  TabSearchWindow* search = TabSearchPage::Current;
  ASSERT_NE(search, nullptr);
  const testsupport::WindowWatch watch(search);  // it deletes itself once closed
  EXPECT_FALSE(search->PrivateWindows);
  const platform::Rect over = first->Frame();
  EXPECT_TRUE(WaitUntil([&] {
    const platform::Rect r = search->Frame();
    return r.x == over.x + (over.width - 580) / 2 && r.y == over.y + 90 && r.width == 580 && r.height == 440;
  })) << search->Frame().x
      << "," << search->Frame().y;
  clock_.Advance(1);
  TabSearchView& view = *search->View();
  ASSERT_TRUE(WaitUntil([&] { return PageText(view, "document.querySelectorAll('.row').length") == "3"; }));
  EXPECT_EQ(
      PageText(
          view,
          "[].map.call(document.querySelectorAll('.sec,.tt'),function(e){return e.textContent}).join('|')"),
      "Fenêtre 1|Alpha|Bravo|Fenêtre 2|Charlie");
  EXPECT_TRUE(PageFile("rezuvid_onglets.html"));
  // As drawn: the search field, white, across the top of the card.
  EXPECT_TRUE(WaitUntil([&] {
    std::optional<platform::Picture> shot = Drawn(view);
    if (!shot) return false;
    const Color field = shot->PixelAt(290, 35);
    return field.Red() >= 252 && field.Green() >= 252 && field.Blue() >= 252;
  }));
  if (const char* folder = std::getenv("DORV_WINDOW_SHOT")) {  // for a look by eye
    search->Present();
    WaitUntil([] { return false; }, 600);
    std::ofstream(std::string(folder) + "/tab_search.png", std::ios::binary)
        << platform::SnapshotContent(*search).EncodePNG();
  }

  // Closing a tab of the first window keeps the list open and draws it anew.
  const int first_id = MainWindows::IdOf(first), second_id = MainWindows::IdOf(second);
  EXPECT_TRUE(
      view.Event_CancelLoad("http://vovazur.ido/tabclose?w=" + std::to_string(first_id) + "&i=0&_=1"));
  clock_.Advance(1);
  ASSERT_EQ(first->Tabs().Count(), 1);
  EXPECT_EQ(TabSearchPage::Current, search);
  EXPECT_TRUE(WaitUntil([&] { return PageText(view, "document.querySelectorAll('.row').length") == "2"; }));

  // A window that is gone is no one's: nothing happens and the list stays.
  EXPECT_TRUE(view.Event_CancelLoad("http://vovazur.ido/tabgo?w=999&i=0&_=1"));
  clock_.Advance(1);
  EXPECT_EQ(TabSearchPage::Current, search);

  // Choosing the other window's tab closes the card and brings that tab forward in its window.
  second->NewTab(a);
  ASSERT_EQ(second->Tabs().CurrentIndex(), 1);
  EXPECT_TRUE(view.Event_CancelLoad("http://vovazur.ido/tabgo?w=" + std::to_string(second_id) + "&i=0&_=1"));
  clock_.Advance(1);
  EXPECT_EQ(TabSearchPage::Current, nullptr);
  EXPECT_TRUE(watch.Closed());
  EXPECT_EQ(second->Tabs().CurrentIndex(), 0);
  EXPECT_FALSE(PageFile("rezuvid_onglets.html"));

  // The command opens one card; given again, it closes it.
  first->OpenTabSearch();
  ASSERT_NE(TabSearchPage::Current, nullptr);
  first->OpenTabSearch();
  EXPECT_EQ(TabSearchPage::Current, nullptr);

  // A private window lists only private windows' tabs.
  MainWindow* hidden = OpenWith({.is_private = true, .first_url = b});
  ASSERT_TRUE(hidden->PrivateWindow());
  hidden->OpenTabSearch();
  ASSERT_NE(TabSearchPage::Current, nullptr);
  EXPECT_TRUE(TabSearchPage::Current->PrivateWindows);
  clock_.Advance(1);
  TabSearchView& secret = *TabSearchPage::Current->View();
  ASSERT_TRUE(WaitUntil([&] { return PageText(secret, "document.querySelectorAll('.row').length") == "1"; }));
  EXPECT_EQ(PageText(secret, "document.querySelectorAll('.sec').length"), "0");
}

// Two tabs, the history page current: the overview shows once the history's picture is taken,
// with a card for each tab and that picture in its card, whether in a view of its own or in the
// one made ahead after an overview closed, whose data is pushed in as it shows.
TEST_F(MainWindowOverviewTest, AfterAnOwnPageTheOverviewShowsEveryCardInAViewOfItsOwnAndInTheOneMadeAhead) {
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  window->HandleMenu("showhistory");
  BrowserTab* history = window->CurrentTab();
  ASSERT_TRUE(WaitUntil([&] {
    return !history->State().IsLoading() && Text::ContainsNoCase(history->State().PageURL(), "rezuvid_historique");
  }));
  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "made ahead" : "its own");
    if (ahead)
      ASSERT_TRUE(RunUntil([&] {
        TabOverviewView* made = Overview(window).Ready();
        return made && !made->IsLoading() && PageText(*made, "typeof dorvSetData") == "function";
      }));
    else
      EXPECT_EQ(Overview(window).Ready(), nullptr);
    TabOverviewView* ready = Overview(window).Ready();
    history->State().KeepThumb("");
    Overview(window).Open();
    ASSERT_TRUE(WaitUntil([&] { return !history->State().Thumb().empty() && !ThumbCapture::Busy(); }));
    clock_.Advance(0);
    ASSERT_NE(Overview(window).View(), nullptr);
    TabOverviewView& view = *Overview(window).View();
    EXPECT_EQ(&view == ready, ahead);
    ASSERT_TRUE(WaitUntil([&] { return PageText(view, "document.body.className") == "go"; }));
    EXPECT_EQ(PageText(view, "document.querySelectorAll('.t:not(.new)').length"), "2");
    EXPECT_EQ(PageText(view, "document.querySelector('.t.cur .s').src"), history->State().Thumb());
    EXPECT_EQ(Overview(window).Ready(), nullptr);
    Overview(window).Hide();
    clock_.Advance(450);  // past the fade and the guard against opening again
  }
}

// A window with its start page made ahead: its first overview too is made ahead, once the window
// is still, in that page's web process, and shows every card; the next one is the same page, kept.
TEST_F(MainWindowOverviewTest, AWindowsFirstOverviewIsMadeAheadBesideItsStartPageAndShowsEveryCard) {
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  window->NewTab("");
  const TabOverviewView* before = nullptr;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first" : "next");
    BrowserTab* start = ReadyStart(window);
    ASSERT_TRUE(start);
    TabOverviewView* ready = ReadyOverview(window);
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(ready->SharesProcessWith(start->Web()));
    EXPECT_FALSE(ready->SharesProcessWith(window->Tabs().At(0)->Web()));
    if (before) EXPECT_EQ(ready, before);
    TabOverviewView* view = Shown(window);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, ready);
    EXPECT_EQ(PageText(*view, "document.querySelectorAll('.t:not(.new)').length"), "2");
    EXPECT_EQ(PageText(*view, "document.querySelector('.t.cur .n').textContent"), window->CurrentTab()->State().PageTitle());
    before = view;
    Overview(window).Hide();
    clock_.Advance(450);  // past the fade and the guard against opening again
  }
}

// The page made ahead in one language is not what an overview shows once the program speaks another.
TEST_F(MainWindowOverviewTest, AnOverviewMadeAheadBeforeTheLanguageChangedIsMadeAnew) {
  MainWindow* window = Open("");
  ASSERT_TRUE(ReadyStart(window));
  TabOverviewView* ready = ReadyOverview(window);
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(PageText(*ready, "document.querySelector('.t.new .n').textContent"), "Nouvel onglet");
  Settings::Language().AppLanguage = "en";
  Loc::testing::Reset();
  TabOverviewView* view = Shown(window);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(PageText(*view, "document.querySelector('.t.new .n').textContent"), "New tab");
}

// A private window's overview, shown and made ahead, lives on the window's own data store and
// never in a process of an ordinary window's, nor is one made before its first overview.
TEST_F(MainWindowOverviewTest, APrivateWindowsOverviewKeepsToItsOwnStore) {
  MainWindow* plain = Open("");
  BrowserTab* start = ReadyStart(plain);
  ASSERT_TRUE(start);
  MainWindow* hidden = OpenWith({.is_private = true, .first_url = server_.URL("/b")});
  ASSERT_TRUE(hidden->PrivateWindow());
  WaitLoaded(hidden, server_.URL("/b"));
  const platform::WebContext store = hidden->CurrentTab()->Web().Context();
  ASSERT_TRUE(store.IsEphemeral());
  clock_.Advance(5000);
  EXPECT_EQ(Overview(hidden).Ready(), nullptr);
  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "made ahead" : "its own");
    if (ahead) {
      ASSERT_TRUE(RunLong([&] {
        TabOverviewView* made = Overview(hidden).Ready();
        return made && !made->IsLoading() && PageText(*made, "typeof dorvSetData") == "function";
      }));
      EXPECT_TRUE(Overview(hidden).Ready()->Context() == store);
    }
    TabOverviewView* view = Shown(hidden);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Context() == store);
    EXPECT_FALSE(view->SharesProcessWith(start->Web()));
    EXPECT_EQ(PageText(*view, "document.querySelectorAll('.t:not(.new)').length"), "1");
    Overview(hidden).Hide();
    clock_.Advance(450);
  }
}

}  // namespace

// The history, bookmarks and notes pages made ahead in a real window: once its
// first page has come, a window makes them one by one after its start page, and
// keeps the next one ready after each is shown; a ready page follows the changes
// out of sight and the page's command takes it as it is; one that is not current
// is never shown, and a private window makes none.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/history_store.h"
#include "core/text.h"
#include "favorites/favorites_store.h"
#include "notes/page_notes.h"
#include "platform/memory_watch.h"
#include "platform/picture.h"
#include "platform/webview.h"
#include "prefs/prefs_page.h"
#include "prefs/prefs_view.h"
#include "prefs/prefs_window.h"
#include "tabs/tab_overview_view.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "window/notes_window_fixture.h"

namespace {

using testsupport::Response;

class MainWindowReadyPagesTest : public testsupport::NotesWindowFixture {
 protected:
  void SetUp() override {
    NotesWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    testsupport::Favs().Clear();
    server_.Route("/p", Response{.body = "<!doctype html><meta charset='utf-8'><title>P</title><p>P</p>"});
    server_.Route("/neuve", Response{.body = "<!doctype html><meta charset='utf-8'><title>Visite neuve</title>"});
  }
  void TearDown() override {
    NotesWindowFixture::TearDown();
    testsupport::Favs().Clear();
  }

  // One page made ahead: its command, its file, its title, a change of what it shows
  // told to the window as the program tells it, and a change told to nobody.
  struct Page {
    const char* tag;
    WindowPages::Ahead kind;
    const char* file;
    const char* title;
    std::function<void(MainWindowReadyPagesTest&)> told;
    std::function<void()> untold;
  };
  std::vector<Page> Pages() {
    return {
        {"showhistory", WindowPages::Ahead::History, "rezuvid_historique", "Historique",
         [](MainWindowReadyPagesTest& t) {  // a visit
           BrowserTab* web = t.window_->Tabs().At(0);
           web->LoadURL(t.server_.URL("/neuve"));
           ASSERT_TRUE(t.WaitUntil([&] { return !web->State().IsLoading() && web->State().PageTitle() == "Visite neuve"; }));
         },
         [] {
           Settings::History().EditURLs().insert(Settings::History().EditURLs().begin(), "https://x.test/");
           Settings::History().EditTitles().insert(Settings::History().EditTitles().begin(), "Visite tue");
           Settings::History().EditTimes().insert(Settings::History().EditTimes().begin(), 1e9);
         }},
        {"managefavs", WindowPages::Ahead::Bookmarks, "rezuvid_signets", "Favoris",
         [](MainWindowReadyPagesTest& t) {
           testsupport::Favs().Add("Signet neuf", "https://neuf.test/", "");
           t.window_->RefreshFavorites();
           t.clock_.Advance(0);  // the pages are written again on the next turn of the loop
         },
         [] { testsupport::Favs().Add("Signet tu", "https://tu.test/", ""); }},
        {"shownotes", WindowPages::Ahead::Notes, "rezuvid_notes", "Notes",
         [](MainWindowReadyPagesTest& t) {  // a note that came with the sync
           testsupport::Notes().Add("https://n.test/", "Note neuve", "y", "");
           t.window_->ReapplyNotes();
         },
         [] { testsupport::Notes().Add("https://n.test/", "Note tue", "y", ""); }},
    };
  }
  // Whether the tab's page has finished loading with the text in it. The script's wait turns the
  // loop, where a load may begin: its answer then speaks of a page gone or still loading.
  bool Has(BrowserTab* tab, const std::string& text) {
    const std::int64_t begun = tab->BeginCount();
    if (tab->State().IsLoading()) return false;
    const bool has = Eval(tab, "String(document.body.textContent.indexOf('" + text + "')>=0)") == "true";
    return has && !tab->State().IsLoading() && tab->BeginCount() == begun;
  }
  void OpenWindow() {
    window_ = Open(server_.URL("/p"));
    WaitLoaded(window_, server_.URL("/p"));
  }
  // Opens the page by its command, waits until drawn, and closes its tab; the page made
  // ahead meanwhile, once loaded (null when none is).
  BrowserTab* ShowOnce(const Page& page) {
    window_->HandleMenu(page.tag);
    BrowserTab* tab = window_->CurrentTab();
    EXPECT_TRUE(WaitUntil([&] { return !tab->State().IsLoading() && Text::ContainsNoCase(tab->State().PageURL(), page.file); }));
    clock_.Advance(1000);
    window_->CloseTab(window_->Tabs().CurrentIndex());
    BrowserTab* ready = Ready(page);
    const bool loaded =
        ready && WaitUntil([&] { return !ready->State().IsLoading() && Text::ContainsNoCase(ready->State().PageURL(), page.file); });
    return loaded ? ready : nullptr;
  }
  BrowserTab* Ready(const Page& page) { return MainWindowProbe::ReadyPage(*window_, page.kind); }

  testsupport::TempHome home_;
  MainWindow* window_ = nullptr;
};

TEST_F(MainWindowReadyPagesTest, TheCommandTakesTheReadyPageWhichFollowedTheChangeOutOfSight) {
  OpenWindow();
  const std::vector<const char*> marks = {"Visite neuve", "Signet neuf", "Note neuve"};
  std::vector<Page> pages = Pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Page& page = pages[i];
    SCOPED_TRACE(page.tag);
    BrowserTab* ready = ShowOnce(page);
    ASSERT_TRUE(ready);
    EXPECT_FALSE(Has(ready, marks[i]));

    page.told(*this);
    clock_.Advance(1000);
    ASSERT_EQ(Ready(page), ready);
    ASSERT_TRUE(WaitUntil([&] { return Has(ready, marks[i]); }));

    const int before = window_->Tabs().Count();
    window_->HandleMenu(page.tag);
    EXPECT_EQ(window_->Tabs().Count(), before + 1);
    EXPECT_EQ(window_->CurrentTab(), ready);
    EXPECT_EQ(ready->State().PageTitle(), page.title);  // at once
    EXPECT_TRUE(Has(ready, marks[i]));
    EXPECT_EQ(Ready(page), nullptr);
    // The next one is made after this take.
    clock_.Advance(1000);
    EXPECT_TRUE(Ready(page));
    window_->CloseTab(window_->Tabs().CurrentIndex());
  }
}

// The first open of each page in a window finds it made ahead: after the start page, one at a
// time, so that no two pages made ahead load at once.
TEST_F(MainWindowReadyPagesTest, AWindowMakesItsPagesAheadOneByOneAfterItsStartPageForTheirFirstOpen) {
  OpenWindow();
  std::vector<Page> pages = Pages();
  auto loaded = [&](BrowserTab* tab, const char* file) {
    return tab && !tab->State().IsLoading() && tab->HasView() && !tab->Web().IsLoading() && tab->Web().FinishedALoad() &&
           Text::ContainsNoCase(tab->State().PageURL(), file);
  };
  int looks = 0;
  ASSERT_TRUE(WaitUntil([&] {
    int coming = 0;
    BrowserTab* start = MainWindowProbe::ReadyStartPage(*window_);
    bool before_ready = loaded(start, "rezuvid_newtab");
    for (const Page& page : pages) {
      BrowserTab* ready = Ready(page);
      if (ready && !loaded(ready, page.file)) ++coming;
      // None is made before the one ahead of it (the start page first) has loaded.
      EXPECT_TRUE(!ready || before_ready) << page.tag;
      before_ready = loaded(ready, page.file);
    }
    EXPECT_LE(coming, 1);
    if (before_ready) return true;
    if (++looks % 20 == 0) clock_.Advance(100);
    return false;
  }));

  for (const Page& page : pages) {
    SCOPED_TRACE(page.tag);
    BrowserTab* ready = Ready(page);
    window_->HandleMenu(page.tag);
    EXPECT_EQ(window_->CurrentTab(), ready);
    EXPECT_EQ(ready->State().PageTitle(), page.title);
    EXPECT_EQ(window_->Tabs().Count(), 2);
    window_->CloseTab(window_->Tabs().CurrentIndex());
  }
}

TEST_F(MainWindowReadyPagesTest, AReadyPageThatIsNotCurrentIsNeverShown) {
  OpenWindow();
  const std::vector<const char*> marks = {"Visite tue", "Signet tu", "Note tue"};
  std::vector<Page> pages = Pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Page& page = pages[i];
    SCOPED_TRACE(page.tag);
    BrowserTab* ready = ShowOnce(page);
    ASSERT_TRUE(ready);
    const auto ready_id = ready->State().Id;

    page.untold();
    window_->HandleMenu(page.tag);
    BrowserTab* tab = window_->CurrentTab();
    EXPECT_NE(tab->State().Id, ready_id);
    EXPECT_EQ(Ready(page), nullptr);
    EXPECT_EQ(tab->State().PageTitle(), page.title);
    ASSERT_TRUE(WaitUntil([&] { return Has(tab, marks[i]); }));
    window_->CloseTab(window_->Tabs().CurrentIndex());
  }
}

// What the pages show is the profile's: a change made in another window (a visit, a favorite,
// a note) is followed out of sight with one load, and the page is taken as it is.
TEST_F(MainWindowReadyPagesTest, EveryWindowsReadyPagesFollowAChangeMadeInAnother) {
  server_.Route("/autre", Response{.body = "<!doctype html><meta charset='utf-8'><title>Autre visite</title>"});
  server_.Route("/derniere", Response{.body = "<!doctype html><meta charset='utf-8'><title>Dernière visite</title>"});
  OpenWindow();
  MainWindow* other = Open(server_.URL("/p"));
  WaitLoaded(other, server_.URL("/p"));
  auto visit = [&](const std::string& path, const std::string& title) {
    BrowserTab* web = other->Tabs().At(0);
    web->LoadURL(server_.URL(path));
    ASSERT_TRUE(WaitUntil([&] { return !web->State().IsLoading() && web->State().PageTitle() == title; }));
  };
  const std::vector<std::function<void()>> changes = {
      [&] {  // two visits in a row: one load
        visit("/autre", "Autre visite");
        visit("/neuve", "Visite neuve");
      },
      [&] {
        testsupport::Favs().Add("Signet neuf", "https://neuf.test/", "");
        ASSERT_TRUE(testsupport::Favs().Save());
        clock_.Advance(0);
      },
      [&] { MainWindowProbe::AddHighlight(*other, "https://n.test/", "Note neuve"); },
  };
  const std::vector<const char*> marks = {"Visite neuve", "Signet neuf", "Note neuve"};
  std::vector<Page> pages = Pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(pages[i].tag);
    BrowserTab* ready = ShowOnce(pages[i]);
    ASSERT_TRUE(ready);
    const std::int64_t loads = ready->BeginCount();
    changes[i]();
    clock_.Advance(1000);
    ASSERT_TRUE(WaitUntil([&] { return Has(ready, marks[i]); }));
    EXPECT_EQ(ready->BeginCount(), loads + 1);
    window_->HandleMenu(pages[i].tag);
    EXPECT_EQ(window_->CurrentTab(), ready);
    window_->CloseTab(window_->Tabs().CurrentIndex());
  }

  // The start page, with its recent pages.
  BrowserTab* start = MainWindowProbe::ReadyStartPage(*window_);
  ASSERT_TRUE(start);
  ASSERT_TRUE(WaitUntil([&] { return !start->State().IsLoading() && !start->State().PageURL().empty(); }));
  visit("/derniere", "Dernière visite");
  clock_.Advance(1000);
  ASSERT_TRUE(WaitUntil([&] { return Has(start, "Dernière visite"); }));
  window_->NewTab("");
  EXPECT_EQ(window_->CurrentTab(), start);
}

// A new tab asked for at once after a visit takes the start page held ready, which is handed the visit
// by a message: no load of its own, so no blank view while one comes.
TEST_F(MainWindowReadyPagesTest, ANewTabRightAfterAVisitTakesTheReadyStartPageWhichShowsTheVisitWithoutALoad) {
  OpenWindow();
  for (int waited = 0; waited < 3000 && !MainWindowProbe::ReadyStartPage(*window_); waited += 100) clock_.Advance(100);
  BrowserTab* start = MainWindowProbe::ReadyStartPage(*window_);
  ASSERT_TRUE(start);
  ASSERT_TRUE(WaitUntil([&] { return !start->State().IsLoading() && Text::ContainsNoCase(start->State().PageURL(), "rezuvid_newtab"); }));
  const std::int64_t loads = start->BeginCount();
  BrowserTab* web = window_->Tabs().At(0);
  web->LoadURL(server_.URL("/neuve"));
  ASSERT_TRUE(WaitUntil([&] { return !web->State().IsLoading() && web->State().PageTitle() == "Visite neuve"; }));

  window_->NewTab("");
  EXPECT_EQ(window_->CurrentTab(), start);
  EXPECT_TRUE(WaitUntil([&] { return Has(start, "Visite neuve"); }));
  EXPECT_EQ(start->BeginCount(), loads);
}

// The history a sync merged in is written with no window's doing: it is followed as well.
TEST_F(MainWindowReadyPagesTest, AReadyHistoryFollowsAHistoryTheSyncWrote) {
  OpenWindow();
  const Page page = Pages()[0];
  BrowserTab* ready = ShowOnce(page);
  ASSERT_TRUE(ready);
  Settings::History().SetRows({"Visite venue"}, {"https://venue.test/"}, {1e9});
  ASSERT_TRUE(Settings::History().SaveFile());
  clock_.Advance(1000);
  ASSERT_TRUE(WaitUntil([&] { return Has(ready, "Visite venue"); }));
  window_->HandleMenu(page.tag);
  EXPECT_EQ(window_->CurrentTab(), ready);
}

// The pages kept ready, the start page's and the overview's too, are given back when memory runs low
// or once the window has been out of the front for a few minutes; the window makes them again once it
// is used, the command takes them, and the next new tab shows the start page.
// The pages made ahead wait hidden, so that the engine holds no drawing for them, and draw once
// shown; those that must show at once (the start page, which the next new tab shows, and those shown
// from a key: history, bookmarks, notes, preferences) hold a picture of themselves meanwhile. Shown,
// each goes on the screen once, where it is shown: the engine sets a view up anew each time.
TEST_F(MainWindowReadyPagesTest, ThePagesMadeAheadWaitUndrawnOrPicturedAndDrawOnceShown) {
  OpenWindow();
  TabOverview& overview = MainWindowProbe::Overview(*window_);
  overview.PageLoaded();
  auto tab_view = [](BrowserTab* tab) { return tab && tab->HasView() ? &tab->Web() : nullptr; };
  enum Wait { Undrawn, Pictured };
  struct Case {
    std::string name;
    Wait waits;
    std::function<platform::WebView*()> ready;
    std::function<platform::WebView*()> show;
  };
  std::vector<Case> cases = {
      {"start page", Pictured, [&] { return tab_view(MainWindowProbe::ReadyStartPage(*window_)); },
       [&] {
         window_->NewTab("");
         return tab_view(window_->CurrentTab());
       }},
      {"overview", Undrawn, [&] { return static_cast<platform::WebView*>(overview.Ready()); },
       [&] {
         overview.Open();
         for (int waited = 0; waited < 2000 && !overview.View(); waited += 50) clock_.Advance(50);
         return static_cast<platform::WebView*>(overview.View());
       }},
      {"preferences", Pictured,
       []() -> platform::WebView* { return PrefsPage::Ahead && PrefsPage::Ahead->PageReady() ? PrefsPage::Ahead->View() : nullptr; },
       [&] {
         window_->HandleMenu("prefs");
         return PrefsPage::Current ? static_cast<platform::WebView*>(PrefsPage::Current->View()) : nullptr;
       }},
  };
  for (const Page& page : Pages())
    cases.push_back({page.tag, Pictured,
                     [&, kind = page.kind, file = std::string(page.file)]() -> platform::WebView* {
                       BrowserTab* ready = MainWindowProbe::ReadyPage(*window_, kind);
                       return ready && !ready->State().IsLoading() && Text::ContainsNoCase(ready->State().PageURL(), file) ? tab_view(ready)
                                                                                                       : nullptr;
                     },
                     [&, tag = std::string(page.tag)] {
                       window_->HandleMenu(tag);
                       return tab_view(window_->CurrentTab());
                     }});
  int looks = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (const Case& c : cases)
      if (platform::WebView* view = c.ready(); !view || view->IsLoading() || !view->FinishedALoad()) {
        if (++looks % 20 == 0) clock_.Advance(100);
        return false;
      }
    return true;
  }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::WebView* ready = c.ready();
    EXPECT_FALSE(ready->IsOnScreen());
    if (c.waits == Pictured) {
      EXPECT_TRUE(WaitUntil([&] {
        clock_.Advance(50);
        return platform::webview_testing::HoldsCover(*ready);
      }));
    } else {
      EXPECT_FALSE(platform::webview_testing::HoldsCover(*ready));
    }
    auto times_shown = std::make_shared<int>(0);
    platform::view_testing::TellShown(*ready, [times_shown] { ++*times_shown; });
    platform::WebView* shown = c.show();
    ASSERT_EQ(shown, ready) << "the one made ahead is shown";
    if (c.waits == Pictured) {
      // At once, before its page has drawn: the picture, the page's own opaque ground (a view moved
      // into a window of its own, once it has its place there).
      platform::Picture now = platform::webview_testing::DrawnNow(*shown);
      ASSERT_TRUE(WaitUntil([&] {
        now = platform::webview_testing::DrawnNow(*shown);
        return now.Width() == shown->Frame().width && now.Height() == shown->Frame().height;
      }));
      EXPECT_EQ(now.PixelAt(now.Width() / 2, now.Height() / 2).Opacity(), 255);
    }
    EXPECT_TRUE(WaitUntil([&] { return shown->IsOnScreen(); }));
    EXPECT_EQ(*times_shown, 1) << "set up to draw once, where it is shown";
    EXPECT_TRUE(WaitUntil([&] { return !platform::webview_testing::HoldsCover(*shown); })) << "its page drew";
  }
}

// The next new tab takes the ready start page: while a window holds one, no other web process is kept
// started for new tabs, neither before its first new tab nor after it.
TEST_F(MainWindowReadyPagesTest, AWindowHoldingAReadyStartPageKeepsNoSpareProcess) {
  OpenWindow();
  for (const char* when : {"before the first new tab", "after it"}) {
    SCOPED_TRACE(when);
    BrowserTab* start = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(100);
      start = MainWindowProbe::ReadyStartPage(*window_);
      return start && !start->State().IsLoading() && Text::ContainsNoCase(start->State().PageURL(), "rezuvid_newtab");
    }));
    clock_.Advance(3000);  // a spare comes a second after its last take
    EXPECT_FALSE(platform::WebView::SpareProcessReady());
    window_->NewTab("");
    EXPECT_EQ(window_->CurrentTab(), start);
  }
}

TEST_F(MainWindowReadyPagesTest, MemoryRunningLowOrMinutesOutOfTheFrontGiveBackThePagesUntilTheWindowIsUsed) {
  struct Case {
    const char* name;
    bool spare_goes;  // the spare process too (out of the front, only when no window of ours is in front)
    std::function<void()> release;
  };
  const Case cases[] = {
      {"memory running low", true, [] { platform::testing::WarnLowMemory(); }},
      {"out of the front", false,
       [this] {
         MainWindowProbe::Deactivated(*window_);
         clock_.Advance(MainWindowProbe::kReleaseUnfocusedMs - 1000);
         ASSERT_TRUE(MainWindowProbe::ReadyStartPage(*window_)) << "given back too early";
         clock_.Advance(1000);
       }},
  };
  OpenWindow();
  std::vector<Page> pages = Pages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Page& page : pages) ASSERT_TRUE(ShowOnce(page)) << page.tag;
    BrowserTab* start = nullptr;
    // Made one at a time, each after the last one's load: on a slow machine the start page's turn
    // comes after the clock's last step, so the wait moves the clock with real time.
    ASSERT_TRUE(WaitUntil([&] {
      clock_.CatchUp();
      start = MainWindowProbe::ReadyStartPage(*window_);
      return start && !start->State().IsLoading() && Text::ContainsNoCase(start->State().PageURL(), "rezuvid_newtab");
    }));
    // The overview's view, made beside the start page once the window is still after a load.
    TabOverview& overview = MainWindowProbe::Overview(*window_);
    overview.PageLoaded();
    for (int waited = 0; waited < 5000 && !overview.Ready(); waited += 500) clock_.Advance(500);
    ASSERT_TRUE(overview.Ready());

    c.release();
    EXPECT_EQ(overview.Ready(), nullptr);
    for (const Page& page : pages) EXPECT_EQ(Ready(page), nullptr) << page.tag;
    EXPECT_EQ(MainWindowProbe::ReadyStartPage(*window_), nullptr);
    if (c.spare_goes) EXPECT_FALSE(platform::WebView::SpareProcessReady());
    clock_.Advance(1000);
    for (const Page& page : pages) EXPECT_EQ(Ready(page), nullptr) << page.tag;
    EXPECT_EQ(MainWindowProbe::ReadyStartPage(*window_), nullptr);

    MainWindowProbe::Activated(*window_);
    clock_.Advance(1000);
    for (const Page& page : pages) {
      SCOPED_TRACE(page.tag);
      BrowserTab* ready = Ready(page);
      ASSERT_TRUE(ready);
      ASSERT_TRUE(WaitUntil([&] { return !ready->State().IsLoading() && Text::ContainsNoCase(ready->State().PageURL(), page.file); }));
      window_->HandleMenu(page.tag);
      EXPECT_EQ(window_->CurrentTab(), ready);
    }
    start = MainWindowProbe::ReadyStartPage(*window_);
    ASSERT_TRUE(start);
    ASSERT_TRUE(WaitUntil([&] { return !start->State().IsLoading() && Text::ContainsNoCase(start->State().PageURL(), "rezuvid_newtab"); }));
    for (int waited = 0; waited < 5000 && !overview.Ready(); waited += 500) clock_.Advance(500);
    EXPECT_TRUE(overview.Ready());
    window_->NewTab("");
    EXPECT_EQ(window_->CurrentTab(), start);
  }
}

// Out of sight a long list holds all but its first screenful, which is all one sees when
// it is taken; the rest follows once it is shown, a screenful at a time, so that the
// page's first frame never waits for thousands of rows.
TEST_F(MainWindowReadyPagesTest, AReadyLongHistoryHoldsItsRestUntilShown) {
  OpenWindow();
  for (int i = 0; i < 200; ++i) {
    Settings::History().EditURLs().push_back("https://site.test/" + std::to_string(i));
    Settings::History().EditTitles().push_back("P" + std::to_string(i));
    Settings::History().EditTimes().push_back(1e9);
  }
  const Page page = Pages()[0];
  BrowserTab* ready = ShowOnce(page);
  ASSERT_TRUE(ready);
  const std::string rows = "String(document.querySelectorAll('a.row').length)";
  ASSERT_TRUE(WaitUntil([&] { return Eval(ready, rows) == "40"; }));
  Settle();
  EXPECT_EQ(Eval(ready, rows), "40");
  // The most rows one turn of the page's loop added.
  Eval(ready, "window.most=0;new MutationObserver(function(l){var n=0;l.forEach(function(r){"
              "r.addedNodes.forEach(function(a){n+=a.matches&&a.matches('a.row')?1:"
              "(a.querySelectorAll?a.querySelectorAll('a.row').length:0)})});most=Math.max(most,n)})"
              ".observe(document.getElementById('list'),{childList:true,subtree:true});1");
  window_->HandleMenu(page.tag);
  ASSERT_EQ(window_->CurrentTab(), ready);
  const std::string all = std::to_string(Settings::History().URLs().size());  // the window's own visit too
  EXPECT_TRUE(WaitUntil([&] { return Eval(ready, rows) == all; }));
  EXPECT_EQ(Eval(ready, "String(most)"), "40");
}

TEST_F(MainWindowReadyPagesTest, AReadyBookmarksPageOfALargeStoreAsksForItsOtherRowsOnceShown) {
  OpenWindow();
  testsupport::ManyFavorites(30, 200);  // 6,030 rows: the page file holds the first 2,500
  const Page page = Pages()[1];
  BrowserTab* ready = ShowOnce(page);
  ASSERT_TRUE(ready);
  const std::string rows = "String(D.length)";
  ASSERT_TRUE(WaitUntil([&] { return Eval(ready, rows) == "2500"; }));
  Settle();
  clock_.Advance(10);
  EXPECT_EQ(Eval(ready, rows), "2500");  // out of sight, it belongs to no window: nobody answers
  window_->HandleMenu(page.tag);
  ASSERT_EQ(window_->CurrentTab(), ready);
  EXPECT_TRUE(WaitUntil([&] {
    clock_.Advance(1);  // each request runs on a turn of its own
    return Eval(ready, rows) == "6030";
  }));
}

TEST_F(MainWindowReadyPagesTest, APrivateWindowKeepsNoPageReady) {
  window_ = OpenWith({.is_private = true});
  for (const Page& page : Pages()) {
    SCOPED_TRACE(page.tag);
    window_->HandleMenu(page.tag);
    clock_.Advance(1000);
    EXPECT_EQ(Ready(page), nullptr);
  }
}

}  // namespace

// The main window as a whole: what a new window holds, how it opens, follows
// its current tab, takes the theme's colours and closes.
#include "window/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "cards/feedback_page.h"
#include "cards/feedback_window.h"
#include "core/history_store.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_downloads.h"
#include "core/settings_look.h"
#include "core/settings_privacy.h"
#include "core/site_lists.h"
#include "devtools/qr_page.h"
#include "devtools/qr_view.h"
#include "devtools/qr_window.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "downloads_ui/downloads_panel.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/snapshot.h"
#include "platform/timeline.h"
#include "platform/window.h"
#include "support/main_window_probe.h"
#include "support/temp_home.h"
#include "tab/browser_tab.h"
#include "tab/habits.h"
#include "tab/page_index.h"
#include "tabs/tab_overview.h"
#include "tabs/tab_overview_page.h"
#include "tabs/tab_search_page.h"
#include "tabs/tab_search_view.h"
#include "tabs/tab_search_window.h"
#include "tabs/tab_strip.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"
#include "webapps/webapps.h"
#include "window/start_tabs.h"
#include "window/window_frame.h"
#include "window/main_window_fixture.h"

namespace {

using platform::Color;
using platform::Rect;
using testsupport::Response;

Response Page(const std::string& title) {
  return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" +
                  title + "</body></html>"};
}

TEST(MainWindowThemeSwitchTest, AlwaysFlipsTheLookAndStoresAutoWhenItMatchesTheDesktop) {
  struct Case {
    bool dark_now, system_dark;
    const char* stored;
  };
  for (const Case& c : {Case{false, true, "auto"}, Case{false, false, "dark"}, Case{true, false, "auto"},
                        Case{true, true, "light"}})
    EXPECT_EQ(MainWindow::ThemeModeAfterToggle(c.dark_now, c.system_dark), c.stored) << c.dark_now << c.system_dark;
}

class MainWindowTest : public testsupport::MainWindowFixture {
 protected:
  MainWindowTest() : MainWindowFixture(true) {}  // reads the screen back

  void SetUp() override {
    MainWindowFixture::SetUp();
    server_.Route("/a", Page("Alpha"));
    server_.Route("/b", Page("Bravo"));
  }
};

TEST_F(MainWindowTest, ANewWindowStartsWithTheDesignedDefaults) {
  MainWindow* window = Open(server_.URL("/a"));
  EXPECT_EQ(window->Tabs().CurrentIndex(), 0);
  EXPECT_EQ(MainWindowProbe::ResponsiveKey(*window), "off");
  EXPECT_EQ(MainWindowProbe::Strip(*window).DragIndex(), -1);
  EXPECT_FALSE(window->IsClosing());
  EXPECT_FALSE(window->Veil().PVRunning);
}

TEST_F(MainWindowTest, OpensAtTheRememberedFrameWithItsControlsAtTheirPlacesAndKeepsAnchorsOnResize) {
  Settings::Look().WinLeft = 120;
  Settings::Look().WinTop = 90;
  Settings::Look().WinWidth = 1000;
  Settings::Look().WinHeight = 700;
  Settings::Look().ShowFavBar = false;
  MainWindow* window = Open(server_.URL("/a"));
  ASSERT_TRUE(WaitUntil([&] { return window->ContentSize() == platform::Size{1000, 700}; }));
  EXPECT_EQ(window->Frame(), (Rect{120, 90, 1000, 700}));
  WaitLoaded(window, server_.URL("/a"));

  EXPECT_EQ(MainWindowProbe::Controls(*window).TabBar.Frame(), (Rect{0, 0, 1000, 40}));
  EXPECT_EQ(MainWindowProbe::Controls(*window).BackButton.Frame(), (Rect{13, 45, 34, 30}));
  EXPECT_EQ(MainWindowProbe::Controls(*window).MoreButton.Frame(), (Rect{952, 45, 34, 30}));
  // A web page shows the reader tool in the capsule, before the address field.
  EXPECT_TRUE(MainWindowProbe::Tools(*window).ReaderVis());
  EXPECT_EQ(MainWindowProbe::Controls(*window).AddressField.Frame(), (Rect{202, 51, 602, 18}));
  EXPECT_EQ(MainWindowProbe::Controls(*window).GlassHost.Frame(), (Rect{0, 0, 1000, 78}));
  EXPECT_FALSE(MainWindowProbe::Controls(*window).FavBar.IsVisible());
  EXPECT_EQ(window->CurrentTab()->Web().Frame(), (Rect{0, 78, 1000, 622}));

  // A look at the window: the chrome band is painted in the light look's grey.
  EXPECT_TRUE(WaitUntil([&] {
    platform::Picture shot = platform::SnapshotContent(*window);
    return !shot.IsEmpty() && shot.PixelAt(500, 20) == Color::Hex(0xF3F3F6);
  }));
  if (const char* folder = std::getenv("DORV_WINDOW_SHOT")) {  // for a look by eye
    WaitUntil([] { return false; }, 1500);
    std::ofstream(std::string(folder) + "/main_window.png", std::ios::binary)
        << platform::SnapshotContent(*window).EncodePNG();
  }

  window->Resize(1300, 900);
  ASSERT_TRUE(WaitUntil([&] { return window->ContentSize() == platform::Size{1300, 900}; }));
  EXPECT_EQ(MainWindowProbe::Controls(*window).TabBar.Frame().width, 1300);
  EXPECT_EQ(MainWindowProbe::Controls(*window).MoreButton.Frame().x, 1252);
  EXPECT_EQ(MainWindowProbe::Controls(*window).BackButton.Frame().x, 13);
  EXPECT_EQ(window->CurrentTab()->Web().Frame(), (Rect{0, 78, 1300, 822}));
  // The end of a resize asks for the frame to be saved.
  clock_.Advance(200);
  EXPECT_TRUE(MainWindowProbe::FrameSaveScheduled(*window));
}

TEST_F(MainWindowTest, TheEndOfAResizeKeepsTheSaveCardAtTheRightEdgeBelowTheAddress) {
  Settings::Look().ShowFavBar = false;
  MainWindow* window = Open();
  MainWindowProbe::Save(*window).Show("done", "shop.test", "ann", {}, "https://shop.test");
  window->Resize(1200, 800);
  ASSERT_TRUE(WaitUntil([&] { return window->ContentSize() == platform::Size{1200, 800}; }));
  clock_.Advance(200);
  const Rect display = MainWindowProbe::Controls(*window).AddressDisplay.Frame();
  const int below = display.y + display.height;
  EXPECT_EQ(MainWindowProbe::Controls(*window).SaveBack.Frame(), (Rect{1200 - 360 - 14, below + 8, 360, 70}));
  EXPECT_EQ(MainWindowProbe::Controls(*window).SavePanel.Frame(), (Rect{1200 - 360 - 14 - 16, below + 4, 392, 98}));
}

TEST_F(MainWindowTest, TheChromeFollowsTheCurrentTab) {
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  EXPECT_EQ(window->Title(), "Alpha \u2014 Dorv Web");
  EXPECT_EQ(MainWindowProbe::Address(*window).Text(), server_.URL("/a"));
  // The address display lies over the field while the field has no focus, and only then.
  window->CurrentTab()->Web().GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return !MainWindowProbe::Controls(*window).AddressField.HasFocus(); }));
  window->RefreshUI();
  EXPECT_TRUE(MainWindowProbe::Controls(*window).AddressDisplay.IsVisible());
  const Rect field = MainWindowProbe::Controls(*window).AddressField.Frame(), display = MainWindowProbe::Controls(*window).AddressDisplay.Frame();
  EXPECT_TRUE(display.x <= field.x && display.y <= field.y &&
              display.x + display.width >= field.x + field.width &&
              display.y + display.height >= field.y + field.height);
  MainWindowProbe::Controls(*window).AddressField.GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).AddressField.HasFocus(); }));
  window->RefreshUI();
  EXPECT_FALSE(MainWindowProbe::Controls(*window).AddressDisplay.IsVisible());
  EXPECT_EQ(MainWindowProbe::Controls(*window).ReloadButton.Tooltip(), "Actualiser");
  EXPECT_EQ(MainWindowProbe::Controls(*window).SecurityIcon.Tooltip(), "Non sécurisé — cliquez pour en savoir plus");
  EXPECT_EQ(MainWindowProbe::Controls(*window).FavStar.Tooltip(), "Ajouter cette page aux favoris");
  EXPECT_FALSE(MainWindowProbe::Controls(*window).BackButton.IsEnabled());

  // While the user types, the field keeps the typed text; the rest follows.
  MainWindowProbe::Address(*window).FieldKeyDown({.key = "e", .text = "e"});
  MainWindowProbe::Address(*window).SetText("en cours");
  window->RefreshUI();
  EXPECT_EQ(MainWindowProbe::Address(*window).Text(), "en cours");
  // The current tab's completed load ends the typing: the field shows the page loaded.
  window->CurrentTab()->LoadURL(server_.URL("/b"));
  WaitLoaded(window, server_.URL("/b"));
  EXPECT_FALSE(MainWindowProbe::Address(*window).Editing());
  EXPECT_EQ(MainWindowProbe::Address(*window).Text(), server_.URL("/b"));
  EXPECT_EQ(window->Title(), "Bravo \u2014 Dorv Web");
  EXPECT_TRUE(MainWindowProbe::Controls(*window).BackButton.IsEnabled());

  // A new tab shows the new-tab page: no address, no star, the program's page.
  MainWindowProbe::Address(*window).EndEditing();
  window->NewTab("");
  ASSERT_TRUE(WaitUntil([&] { return OwnPage::IsNewTab(window->CurrentTab()->State().PageURL()); }));
  window->CurrentTab()->Signals().loaded.Tell(*window->CurrentTab());
  EXPECT_EQ(MainWindowProbe::Address(*window).Text(), "");
  EXPECT_FALSE(MainWindowProbe::Controls(*window).AddressDisplay.IsVisible());
  EXPECT_EQ(MainWindowProbe::Controls(*window).FavStar.Tooltip(), "");
  EXPECT_EQ(MainWindowProbe::Controls(*window).SecurityIcon.Tooltip(), "Page du navigateur");
  EXPECT_EQ(window->Title(), "Nouvel onglet \u2014 Dorv Web");

  // Without a current tab the title and field keep what they showed.
  window->Tabs().SetCurrent(7);
  window->RefreshUI();
  EXPECT_EQ(window->Title(), "Nouvel onglet \u2014 Dorv Web");
}

TEST_F(MainWindowTest, AWebAppWindowShowsItsSiteWithoutBrowserChrome) {
  WebApps::testing::AddInstalled("courrier", "Courrier", server_.URL("/a"));
  MainWindow* window = OpenWith({.app = "courrier"});
  EXPECT_EQ(window->WebAppID(), "courrier");
  WaitLoaded(window, server_.URL("/a"));
  EXPECT_EQ(window->Title(), "Courrier \u2014 Alpha");
  Settings::Look().ShowFavBar = true;
  window->RefreshAppearance();
  for (const platform::View* view : std::initializer_list<const platform::View*>{
           &MainWindowProbe::Controls(*window).TabBar, &MainWindowProbe::Controls(*window).ToolbarLayer, &MainWindowProbe::Controls(*window).GlassHost,
           &MainWindowProbe::Controls(*window).AddressField, &MainWindowProbe::Controls(*window).MoreButton, &MainWindowProbe::Controls(*window).FavBar})
    EXPECT_FALSE(view->IsVisible());
  EXPECT_EQ(window->ContentTop(), 0);
  EXPECT_EQ(window->CurrentTab()->Web().Frame().y, 0);
  EXPECT_TRUE(Settings::SessionRestored);

  // An id that is not installed leaves an ordinary browser window.
  MainWindow* other = OpenWith({.app = "inconnu"});
  EXPECT_TRUE(other->WebAppID().empty());
  EXPECT_TRUE(MainWindowProbe::Controls(*other).TabBar.IsVisible());
}

TEST_F(MainWindowTest, AClosingWindowIgnoresItsGuardedOperations) {
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  BrowserTab* tab = window->CurrentTab();
  // Open, they act: a finished load of its tab forgets the address whose "www." form was
  // tried, and a favorites refresh draws the chrome again from the current tab.
  tab->Navigation().Www().TriedWww("shop.test");
  tab->Navigation().PageLoaded(tab->State().PageURL());
  EXPECT_EQ(tab->Navigation().WwwTried(), "");
  window->SetTitle("ancien");
  window->RefreshFavorites();
  EXPECT_EQ(window->Title(), "Alpha \u2014 Dorv Web");

  // Closing, it does none of that.
  MainWindowProbe::SetClosed(*window, true);
  EXPECT_TRUE(window->IsClosing());
  window->NewTab(server_.URL("/b"));
  EXPECT_EQ(window->Tabs().Count(), 1);
  tab->Navigation().Www().TriedWww("shop.test");
  tab->Navigation().PageLoaded(tab->State().PageURL());
  EXPECT_EQ(tab->Navigation().WwwTried(), "shop.test");
  window->SetTitle("ancien");
  window->RefreshFavorites();
  EXPECT_EQ(window->Title(), "ancien");
  // Nor does the theme reach it any more.
  MainWindowProbe::SetOwnBackground(*window, Color::Hex(0x123456));
  window->RefreshTheme();
  EXPECT_EQ(MainWindowProbe::OwnBackground(*window), Color::Hex(0x123456));
}

TEST_F(MainWindowTest, TheWindowsOwnBackgroundFollowsTheFadeAndOtherwiseStaysOff) {
  MainWindow* window = Open(server_.URL("/a"));
  window->RefreshTheme();
  EXPECT_FALSE(MainWindowProbe::OwnBackground(*window).has_value());
  MainWindowProbe::SetOwnBackground(*window, Color::Hex(0));
  Theme::testing::SetMix(0);
  window->RefreshTheme();
  EXPECT_EQ(MainWindowProbe::OwnBackground(*window), Color::Hex(0xD5D9E0));
  Theme::testing::SetMix(1);
  window->RefreshTheme();
  EXPECT_EQ(MainWindowProbe::OwnBackground(*window), Color::Hex(0x1E1F24));
}

TEST_F(MainWindowTest, ClosingWritesTheFramePendingHistoryAndSession) {
  Settings::Privacy().KeepHistory = true;
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  window->NewTab("");
  window->Move(60, 50);
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::FrameSaveScheduled(*window); }));  // the move arrived
  window->Close();
  EXPECT_EQ(Settings::SessionURLs(), std::vector<std::string>{server_.URL("/a")});
  EXPECT_EQ(Settings::Look().WinLeft, 60);
  EXPECT_EQ(Settings::Look().WinTop, 50);
  std::string history = testsupport::ReadText(Settings::DataFolder() / "historique.txt");
  EXPECT_NE(history.find(server_.URL("/a")), std::string::npos) << history;
}

TEST_F(MainWindowTest, AWindowsFirstPageIsLoadingBeforeTheWindowIsBuiltAndLoadsOnceAsSetUp) {
  // A handed address; a restored session long enough that all but its last tab wait asleep.
  std::vector<std::string> session;
  for (std::size_t i = 0; i < StartTabs::kAwakeRestoredTabs; ++i) session.push_back(server_.URL("/b?" + std::to_string(i)));
  session.push_back(server_.URL("/a"));
  struct Case {
    const char* name;
    std::string handed;
    int tabs;
  };
  for (const Case& c : {Case{"handed", server_.URL("/a"), 1},
                        Case{"restored", "", static_cast<int>(session.size())}}) {
    SCOPED_TRACE(c.name);
    if (c.handed.empty()) {
      ASSERT_TRUE(Settings::SaveSession(session));
      Settings::Browsing().Startup = "restore";
      Settings::SessionRestored = false;
    }
    const std::size_t shown_before = server_.RequestCount("/a");
    const std::string notes = ::testing::TempDir() + "dorv-first-page-timeline.txt";
    std::remove(notes.c_str());
    platform::timeline::WriteToForTests(notes);
    MainWindow* window = Open(c.handed);
    WaitLoaded(window, server_.URL("/a"));
    platform::timeline::WriteToForTests("");
    std::vector<std::string> steps;
    std::ifstream in(notes);
    for (std::string line; std::getline(in, line);) steps.push_back(line.substr(line.find(' ') + 1));
    const auto at = [&](const std::string& step) { return std::find(steps.begin(), steps.end(), step) - steps.begin(); };
    ASSERT_LT(at("start: window's controls made"), static_cast<std::ptrdiff_t>(steps.size()));
    EXPECT_LT(at("start: first load started"), at("start: window's controls made"));
    // The same tabs as before: the shown one placed over the content, loaded once with its user agent.
    EXPECT_EQ(window->Tabs().Count(), c.tabs);
    EXPECT_EQ(window->CurrentTab()->Web().Frame().y, window->ContentTop());
    EXPECT_EQ(server_.RequestCount("/a"), shown_before + 1);
    EXPECT_EQ(server_.RequestCount("/b"), 0u);
    const std::vector<testsupport::Request> requests = server_.Requests();
    const auto shown = std::find_if(requests.rbegin(), requests.rend(), [](const auto& r) { return r.path == "/a"; });
    ASSERT_NE(shown, requests.rend());
    const auto agent = shown->headers.find("user-agent");
    ASSERT_NE(agent, shown->headers.end());
    EXPECT_EQ(agent->second, Settings::CurrentUserAgent());
    window->Close();
  }
}

// The address bar's habits and visited pages are read (on a first run made from the history and
// written) while the first page is still on its way, not once it has loaded; a private window reads none.
TEST_F(MainWindowTest, AWindowsFirstPageFindsTheHabitsAndVisitedPagesReadWhileItWasOnItsWay) {
  Response held = testsupport::ColouredPage("Lente", "#fff");
  held.delay_ms = 5000;  // on the virtual clock
  server_.Route("/lente", held);
  Settings::History().EditURLs() = {"https://a.example/"};
  Settings::History().EditTitles() = {"A"};
  const platform::files::fs::path habits = Settings::DataFolder() / "habitudes.txt";
  for (const bool is_private : {false, true}) {
    SCOPED_TRACE(is_private ? "private" : "browser");
    Habits::testing::Reset();
    PageIndex::testing::Reset();
    Settings::testing::WaitForDataFileWrites();
    platform::files::fs::remove(habits);
    const std::size_t asked = server_.RequestCount("/lente");
    MainWindow* window = OpenWith({.is_private = is_private, .first_url = server_.URL("/lente")});
    ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/lente") == asked + 1; }));
    clock_.Advance(1);
    EXPECT_TRUE(window->CurrentTab()->State().PageTitle().empty());  // still on its way
    EXPECT_EQ(Habits::Current().loaded, !is_private);
    EXPECT_EQ(PageIndex::Current().loaded, !is_private);
    EXPECT_EQ(testsupport::Exists(habits), !is_private);
    if (!is_private) EXPECT_EQ(Habits::BestHost("a"), "a.example");
    window->Close();
  }
}

// A window that opens on its start page has them read before the first key typed in its address field.
TEST_F(MainWindowTest, AWindowOnItsStartPageReadsTheHabitsAndVisitedPagesBeforeAnyKey) {
  testsupport::WriteText(Settings::DataFolder() / "pages.txt", "A\t1700000000 2 https://a.example/\n");
  Habits::testing::Reset();
  PageIndex::testing::Reset();
  MainWindow* window = OpenWith({});
  ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() != nullptr; }));
  clock_.Advance(1);
  EXPECT_TRUE(PageIndex::Current().loaded);
  EXPECT_TRUE(Habits::Current().loaded);
  // The visited pages come from a worker.
  ASSERT_TRUE(WaitUntil([] { return !PageIndex::Loading(); }));
  EXPECT_EQ(PageIndex::Current().pages.size(), 1u);
  window->Close();
}

TEST_F(MainWindowTest, QuittingKeepsTheTabsOfEveryBrowserWindow) {
  platform::Application app("rir.ivevodu.vov.test");
  MainWindow* first = Open(server_.URL("/a"));
  MainWindow* second = Open(server_.URL("/b"));
  MainWindow* secret = OpenWith({.is_private = true, .first_url = server_.URL("/a")});
  WaitLoaded(first, server_.URL("/a"));
  WaitLoaded(second, server_.URL("/b"));
  ASSERT_TRUE(secret->PrivateWindow());
  app.Quit();
  EXPECT_TRUE(first->IsClosed() && second->IsClosed());
  // The private window went at once, without its closing veil.
  EXPECT_TRUE(secret->IsClosed());
  EXPECT_FALSE(MainWindowProbe::PrivateClosing(*secret));
  EXPECT_EQ(Settings::SessionURLs(), (std::vector<std::string>{server_.URL("/a"), server_.URL("/b")}));
}

// A private session leaves nothing a normal window or the next run shows: its
// download is listed in no normal window and its file says not where it came
// from, its own pages (an error page naming the address, its cards and its tab
// overview) are written where no other window reads and go with it, and its
// frame is not where the next window opens.
TEST_F(MainWindowTest, APrivateSessionLeavesNoTraceANormalWindowOrTheNextRunShows) {
  Settings::Downloads().AskWhereToSave = false;
  Settings::Downloads().ShowDownloadsOnStart = false;
  Settings::Downloads().DownloadFolderPath.clear();
  const Rect remembered{120, 90, 1000, 700};
  Settings::Look().WinLeft = remembered.x;
  Settings::Look().WinTop = remembered.y;
  Settings::Look().WinWidth = remembered.width;
  Settings::Look().WinHeight = remembered.height;
  const std::string file = "piece-secrete-4d1.pdf", address = "rapport-secret-9c2";
  server_.Route("/" + file, Response{.content_type = "application/pdf",
                                     .body = "%PDF-secret",
                                     .headers = {{"Content-Disposition", "attachment; filename=" + file}}});
  server_.Route("/" + address, Page("Rapport"));
  // Whether a file of the temporary folder, its subfolders too, names the private session's doings;
  // with outside_private, those in the private windows' folder left out.
  const auto traces = [&](bool outside_private = false) {
    std::string found;
    std::error_code error;
    const platform::files::fs::path private_folder = OwnPage::PrivateFolder();
    for (platform::files::fs::recursive_directory_iterator it(platform::files::TempFolder(), error), end;
         !error && it != end; it.increment(error)) {
      if (!it->is_regular_file(error) || (outside_private && it->path().parent_path() == private_folder)) continue;
      const std::string text = testsupport::ReadText(it->path());
      if (text.find(file) != std::string::npos || text.find(address) != std::string::npos)
        found += it->path().string() + " ";
    }
    return found;
  };

  MainWindow* secret = OpenWith({.is_private = true});
  ASSERT_TRUE(WaitUntil([&] { return secret->CurrentTab() && OwnPage::IsNewTab(secret->CurrentTab()->State().PageURL()); }));
  BrowserTab* tab = secret->CurrentTab();
  std::string refused;  // an address whose server has gone: the engine reports the failure at once
  {
    testsupport::LoopbackServer gone;
    refused = gone.URL("/" + address);
  }
  secret->NavigateTo(refused);
  clock_.Advance(10);  // the typed address's deferred load
  ASSERT_TRUE(WaitUntil([&] { return OwnPage::IsFile(tab->State().PageURL(), "rezuvid_erreur.html") && !tab->State().IsLoading(); }))
      << tab->State().PageURL();
  EXPECT_TRUE(OwnPage::IsOwn(tab->State().PageURL()));
  platform::NoteUserPress();
  tab->Navigation().Load(server_.URL("/" + file));
  ASSERT_TRUE(WaitUntil([&] {
    const auto& items = DownloadManager::Items();
    return !items.empty() && items.back()->Finished;
  }));
  const platform::files::fs::path saved = DownloadManager::Items().back()->Target;
  EXPECT_EQ(saved.filename(), file);
  EXPECT_EQ(DownloadsPanel::VisibleItems(true).size(), 1u);
  EXPECT_TRUE(DownloadsPanel::VisibleItems(false).empty());

  // The window's own cards and overview, over a page whose address they show: each page goes
  // into the private windows' folder alone, and from there as it closes.
  secret->NavigateTo(server_.URL("/" + address));
  clock_.Advance(10);
  WaitLoaded(secret, server_.URL("/" + address));
  struct Card {
    const char* command;
    const char* file;
    std::function<platform::WebView*()> view;
    std::function<void()> close;
  };
  TabOverview& overview = MainWindowProbe::Overview(*secret);
  for (const Card& card : {
           Card{"tabsearch", TabSearchPage::kFileName, [] { return TabSearchPage::Current->View(); },
                [] { TabSearchPage::Current->Close(); }},
           Card{"taboverview", TabOverviewPage::kFileName, [&] { return overview.View(); },
                [&] {
                  overview.Hide();
                  clock_.Advance(300);  // its fade
                }},
           Card{"qr", QRPage::kFileName, [] { return QRPage::Current->View(); }, [] { QRPage::Current->Close(); }},
           Card{"feedbackbug", FeedbackPage::kFileName, [] { return FeedbackPage::Current->View(); },
                [] { FeedbackPage::Current->Close(); }}}) {
    SCOPED_TRACE(card.command);
    const platform::files::fs::path written = OwnPage::PrivateFolder() / card.file,
                                    shared = platform::files::TempFolder() / card.file;
    ASSERT_TRUE(secret->HandleMenu(card.command));
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(10);  // the card's deferred writing, the overview's wait for its picture
      return platform::files::Exists(written) || platform::files::Exists(shared);
    }));
    EXPECT_TRUE(platform::files::Exists(written));
    EXPECT_FALSE(platform::files::Exists(shared));
    EXPECT_EQ(traces(true), "");
    EXPECT_TRUE(WaitUntil([&] {
      platform::WebView* view = card.view();
      return view && !view->IsLoading() && view->URL() == OwnPage::FileURL(card.file, true);
    }));
    card.close();
    EXPECT_TRUE(WaitUntil([&] { return !platform::files::Exists(written) && !platform::files::Exists(shared); }));
  }
  secret->Move(300, 200);
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::FrameSaveScheduled(*secret); }));
  clock_.Advance(1000);
  secret->RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::PrivateClosing(*secret); }));
  clock_.Advance(1360);
  ASSERT_TRUE(WaitUntil([&] { return secret->IsClosed(); }));

  EXPECT_EQ(testsupport::ReadText(saved), "%PDF-secret");
  EXPECT_FALSE(platform::files::GetXattr(saved, "xdg.origin.url"));
  EXPECT_EQ(WindowFrame::RememberedFrame(), remembered);
  EXPECT_EQ(traces(), "");
  MainWindow* window = Open();
  ASSERT_TRUE(WaitUntil([&] {
    BrowserTab* shown = window->CurrentTab();
    return shown && OwnPage::IsFile(shown->State().PageURL(), "rezuvid_newtab.html") && !shown->State().IsLoading();
  }));
  EXPECT_TRUE(WaitUntil([&] { return window->Frame() == remembered; })) << window->Frame().x;
  EXPECT_EQ(traces(), "");
  EXPECT_TRUE(DownloadManager::Items().empty());
}

// A download running in a private window shows in the downloads tool of
// private windows only: a normal window's tool neither counts it nor draws its
// progress, and looks as it does with no download at all.
TEST_F(MainWindowTest, APrivateWindowsRunningDownloadShowsOnlyInTheDownloadsToolOfPrivateWindows) {
  Settings::Downloads().AskWhereToSave = false;
  Settings::Downloads().ShowDownloadsOnStart = false;
  Settings::Downloads().NotifyDownloads = false;
  Settings::Downloads().DownloadFolderPath.clear();
  server_.Route("/lent.bin", Response{.content_type = "application/octet-stream",
                                      .body = testsupport::PatternBody(64 * 1024),
                                      .headers = {{"Content-Disposition", "attachment; filename=lent.bin"}},
                                      .trickle_bytes = 1024,
                                      .trickle_ms = 100});
  // The downloads tool as the window paints it now.
  const auto tool = [](MainWindow& w) {
    const platform::Rect frame = MainWindowProbe::Controls(w).DownloadsIcon.Frame();
    platform::Picture picture(frame.width, frame.height);
    picture.Paint([&](platform::Graphics& g) { MainWindowProbe::Tools(w).PaintById(g, "download"); });
    return picture.EncodePNG();
  };
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  MainWindow* secret = OpenWith({.is_private = true, .first_url = server_.URL("/b")});
  WaitLoaded(secret, server_.URL("/b"));
  const std::string idle = tool(*window), secret_idle = tool(*secret);
  ASSERT_FALSE(idle.empty());

  platform::NoteUserPress();
  secret->CurrentTab()->Navigation().Load(server_.URL("/lent.bin"));
  // Its pieces come on the virtual clock, one each 100 ms, which follows the real time here so
  // that the download is still running when the engine first tells of it, however late.
  ASSERT_TRUE(WaitUntil([&] {
    const auto& items = DownloadManager::Items();
    if (!items.empty() && items.back()->Received > 0) return items.back()->Total == 64 * 1024;
    clock_.CatchUp();
    return false;
  }));
  const std::shared_ptr<DownloadItem> item = DownloadManager::Items().back();
  ASSERT_TRUE(item->Private);
  ASSERT_FALSE(item->Finished);
  EXPECT_EQ(MainWindowProbe::Controls(*secret).DownloadsIcon.Tooltip(), "1 téléchargement en cours");
  EXPECT_TRUE(tool(*secret) != secret_idle) << "the private window's tool shows no progress";
  EXPECT_EQ(MainWindowProbe::Controls(*window).DownloadsIcon.Tooltip(), "Téléchargements");
  EXPECT_TRUE(tool(*window) == idle) << "the normal window's tool shows the private download";

  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(100);
    return item->Finished;
  }));
  EXPECT_EQ(item->Received, 64 * 1024);
  EXPECT_EQ(MainWindowProbe::Controls(*secret).DownloadsIcon.Tooltip(), "Téléchargements");
}

TEST_F(MainWindowTest, APrivateWindowStaysOpenForItsClosingVeilAndThenGoes) {
  MainWindow* window = OpenWith({.is_private = true});
  ASSERT_TRUE(window->PrivateWindow());
  ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() && OwnPage::IsNewTab(window->CurrentTab()->State().PageURL()); }));
  window->RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::PrivateClosing(*window); }));
  EXPECT_FALSE(window->IsClosing());
  EXPECT_FALSE(window->IsClosed());
  clock_.Advance(1344);
  platform::DrainPendingEvents();
  EXPECT_FALSE(window->IsClosed());
  clock_.Advance(16);  // the veil's last step, at 1.35 s
  ASSERT_TRUE(WaitUntil([&] { return window->IsClosed(); }));
  EXPECT_TRUE(window->IsClosing());
  // A private window writes no session.
  EXPECT_TRUE(Settings::SessionURLs().empty());
}

}  // namespace

// A real window's tabs: pages from our own server in several tabs, switching
// between them, closing one, the session and pinned tabs across a quit and a
// new start, the preferences hand-off and the downloads tool.
#include <gtest/gtest.h>

#include <string>

#include "core/loc.h"
#include "core/own_page.h"
#include "core/restart_session.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_look.h"
#include "core/site_lists.h"
#include "downloads/download_manager.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/relaunch.h"
#include "platform/snapshot.h"
#include "prefs/prefs_window.h"
#include "support/main_window_probe.h"
#include "support/temp_home.h"
#include "support/window_watch.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"
#include "window/main_window_fixture.h"

namespace {

using platform::Color;
using platform::Rect;
using testsupport::ColouredPage;

class MainWindowTabsTest : public testsupport::MainWindowFixture {
 protected:
  MainWindowTabsTest() : MainWindowFixture(true) {}  // reads the screen back

  void SetUp() override {
    MainWindowFixture::SetUp();
    Settings::Look().ShowFavBar = false;
    server_.Route("/a", ColouredPage("Alpha", "#ff0000"));
    server_.Route("/b", ColouredPage("Bravo", "#00ff00"));
    server_.Route("/c", ColouredPage("Charlie", "#0000ff"));
  }

  void TearDown() override {
    if (PrefsPage::Current) PrefsPage::Current->Close();
    MainWindowFixture::TearDown();
  }

  void WaitAllLoaded(MainWindow* window, const std::vector<std::string>& urls) {
    ASSERT_TRUE(WaitUntil([&] {
      if (static_cast<std::size_t>(window->Tabs().Count()) != urls.size()) return false;
      for (std::size_t i = 0; i < urls.size(); ++i)
        if (!Loaded(window->Tabs().At(static_cast<int>(i)), urls[i])) return false;
      return true;
    })) << window->Tabs().Count();
  }
  // The colour the window shows in the middle of its web content.
  static Color Shown(MainWindow* window) {
    platform::Picture shot = platform::SnapshotContent(*window);
    return shot.IsEmpty() ? Color() : shot.PixelAt(shot.Width() / 2, 400);
  }

};

TEST_F(MainWindowTabsTest, SeveralTabsLoadAndSwitchingShowsTheRightPage) {
  const std::string a = server_.URL("/a"), b = server_.URL("/b"), c = server_.URL("/c");
  MainWindow* window = Open(a);
  window->NewTab(b);
  window->NewTab(c);
  WaitAllLoaded(window, {a, b, c});
  ASSERT_EQ(window->Tabs().CurrentIndex(), 2);
  const platform::Size size = window->ContentSize();
  const Rect shown{0, 78, size.width, size.height - 78};
  const Rect parked{-40000, 78, size.width, size.height - 78};
  auto expect_only = [&](int current) {
    for (int i = 0; i < 3; ++i) {
      platform::WebView& web = window->Tabs().At(static_cast<std::size_t>(i))->Web();
      EXPECT_EQ(web.IsVisible(), i == current) << i;
      EXPECT_EQ(web.Frame(), i == current ? shown : parked) << i;
    }
  };
  expect_only(2);
  Color seen;
  EXPECT_TRUE(WaitUntil([&] { return (seen = Shown(window)) == Color::Hex(0x0000FF); }))
      << testsupport::Rgb(seen);

  window->SelectTab(0);
  expect_only(0);
  EXPECT_TRUE(WaitUntil([&] { return (seen = Shown(window)) == Color::Hex(0xFF0000); }))
      << testsupport::Rgb(seen);
  EXPECT_EQ(window->Title(), "Alpha \u2014 Dorv Web");
  EXPECT_EQ(MainWindowProbe::Address(*window).Text(), a);

  // Closing the current tab shows its right neighbour and keeps the address to reopen.
  window->CloseTab(0);
  ASSERT_EQ(window->Tabs().Count(), 2);
  EXPECT_EQ(window->CurrentTab()->State().PageURL(), b);
  EXPECT_TRUE(WaitUntil([&] { return (seen = Shown(window)) == Color::Hex(0x00FF00); }))
      << testsupport::Rgb(seen);
  EXPECT_EQ(window->Tabs().Closed(), std::vector<std::string>{a});
  EXPECT_EQ(window->Title(), "Bravo \u2014 Dorv Web");

  // A resize keeps the hidden tab parked and the shown one filling the content.
  window->Resize(900, 640);
  ASSERT_TRUE(WaitUntil([&] { return window->ContentSize() == platform::Size{900, 640}; }));
  EXPECT_EQ(window->Tabs().At(0)->Web().Frame(), (Rect{0, 78, 900, 562}));
  EXPECT_EQ(window->Tabs().At(1)->Web().Frame().x, -40000);

  // The last tabs closed, the window closes itself (and then goes).
  const testsupport::WindowWatch watch(window);
  window->CloseTab(1);
  window->CloseTab(0);
  EXPECT_EQ(window->Tabs().CurrentIndex(), -1);
  clock_.Advance(1);
  EXPECT_TRUE(WaitUntil([&] { return watch.Closed(); }));
}

TEST_F(MainWindowTabsTest, QuittingAndStartingAgainRestoresTheSessionAndThePinnedTabs) {
  const std::string a = server_.URL("/a"), b = server_.URL("/b"), c = server_.URL("/c");
  Settings::Browsing().Startup = "restore";
  {
    platform::Application app("rir.ivevodu.vov.test");
    MainWindow* window = Open();
    ASSERT_EQ(window->Tabs().Count(), 1);  // nothing saved yet: the new-tab page
    window->NewTab(a);
    window->NewTab(b);
    window->NewTab(c);
    ASSERT_TRUE(WaitUntil([&] {
      return Loaded(window->Tabs().At(1), a) && Loaded(window->Tabs().At(2), b) &&
             Loaded(window->Tabs().At(3), c);
    }));
    window->TogglePin(1);
    ASSERT_TRUE(window->Tabs().At(0)->State().Pinned());
    EXPECT_EQ(window->CurrentTab()->State().PageURL(), c);
    EXPECT_EQ(testsupport::ReadText(Settings::DataFolder() / "epingles.txt"), a + "\n");
    app.Quit();
    ASSERT_TRUE(window->IsClosed());
  }
  EXPECT_EQ(Settings::SessionURLs(), (std::vector<std::string>{b, c}));

  // A new run: the first window opens the pinned tabs and then the session.
  Settings::PinnedRestored = false;
  Settings::SessionRestored = false;
  Settings::LoadPinned();
  MainWindow* window = Open();
  WaitAllLoaded(window, {a, b, c});
  EXPECT_TRUE(window->Tabs().At(0)->State().Pinned());
  EXPECT_EQ(window->Tabs().At(0)->State().PinnedURL(), a);
  EXPECT_FALSE(window->Tabs().At(1)->State().Pinned() || window->Tabs().At(2)->State().Pinned());
  // A second window of the run opens neither again.
  MainWindow* second = Open();
  ASSERT_EQ(second->Tabs().Count(), 1);
  EXPECT_FALSE(second->Tabs().At(0)->State().Pinned());
}

// With the start-up choice "restore", each change of tabs is in the saved
// session a second later, without a quit: a run killed then loses no more.
TEST_F(MainWindowTabsTest, EachChangeOfTabsIsInTheSavedSessionASecondLater) {
  using List = std::vector<std::string>;
  const std::string a = server_.URL("/a"), b = server_.URL("/b"), c = server_.URL("/c");
  Settings::Browsing().Startup = "restore";
  MainWindow* window = Open(a);
  WaitLoaded(window, a);
  const auto saved_a_second_later = [&] {
    clock_.Advance(1000);
    return Settings::SessionURLs();
  };
  window->NewTab(b);
  WaitAllLoaded(window, {a, b});
  EXPECT_EQ(saved_a_second_later(), (List{a, b}));
  window->Tabs().Move(1, 0);
  EXPECT_EQ(saved_a_second_later(), (List{b, a}));
  window->CloseTab(1);
  ASSERT_EQ(window->Tabs().Count(), 1);
  EXPECT_EQ(saved_a_second_later(), List{b});
  window->NavigateTo(c);
  clock_.Advance(10);  // the load starts from a timer
  WaitAllLoaded(window, {c});
  EXPECT_EQ(saved_a_second_later(), List{c});
}

TEST_F(MainWindowTabsTest, ARestartTheProgramMakesBringsBackEachWindowAndItsTabsWithTheHomeChoice) {
  const std::string a = server_.URL("/a"), b = server_.URL("/b"), c = server_.URL("/c");
  Settings::Browsing().Startup = "home";
  {
    platform::Application app("rir.ivevodu.vov.test");
    MainWindow* first = Open(a);
    first->NewTab(b);
    MainWindow* second = Open(c);
    WaitAllLoaded(first, {a, b});
    WaitAllLoaded(second, {c});
    ASSERT_TRUE(RestartSession::Save());
    app.Quit();
    ASSERT_TRUE(first->IsClosed() && second->IsClosed());
  }
  // The run the restart started.
  Settings::PinnedRestored = false;
  Settings::SessionRestored = false;
  platform::relaunch::testing::SetStartedByRelaunch(true);
  MainWindow* first = Open();
  WaitAllLoaded(first, {a, b});
  clock_.Advance(1);  // the next window opens on the loop's next turn
  ASSERT_TRUE(WaitUntil([] { return MainWindows::Count() == 2; }));
  auto* second = dynamic_cast<MainWindow*>(MainWindows::At(1));
  ASSERT_NE(second, nullptr);
  WaitAllLoaded(second, {c});
  platform::relaunch::testing::SetStartedByRelaunch(false);
}

TEST_F(MainWindowTabsTest, ThePreferencesOpenOnceAndTheirClosingRewritesOnlyAStartPage) {
  const std::string a = server_.URL("/a");
  MainWindow* first = Open(a);
  ASSERT_TRUE(WaitUntil([&] { return Loaded(first->CurrentTab(), a); }));
  first->ShowPreferences();
  PrefsWindow* prefs = PrefsPage::Current;
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->CurrentPageURL, a);
  EXPECT_TRUE(WaitUntil([&] { return prefs->IsVisible(); }));

  // The other window only brings the same one forward; the address stays the first one's.
  const std::filesystem::path history = platform::files::TempFolder() / "rezuvid_historique.html";
  testsupport::WriteText(history, "<!doctype html><title>Historique</title>");
  const std::string history_url = OwnPage::FileURL("rezuvid_historique.html");
  MainWindow* second = Open(history_url);
  ASSERT_TRUE(WaitUntil([&] { return Loaded(second->CurrentTab(), history_url); }));
  second->ShowPreferences();
  EXPECT_EQ(PrefsPage::Current, prefs);
  EXPECT_EQ(prefs->CurrentPageURL, a);

  first->NewTab("");
  ASSERT_TRUE(WaitUntil([&] { return MainWindow::IsStartPage(first->CurrentTab()->State().PageURL()); }));
  ASSERT_TRUE(WaitUntil([&] { return !first->CurrentTab()->State().IsLoading(); }));
  const std::filesystem::path newtab = platform::files::TempFolder() / "rezuvid_newtab.html";
  ASSERT_TRUE(platform::files::Delete(newtab));
  BrowserTab* start = first->CurrentTab();
  BrowserTab* kept = second->CurrentTab();
  const std::int64_t start_loads = start->BeginCount(), kept_loads = kept->BeginCount();
  prefs->Close();
  EXPECT_EQ(PrefsPage::Current, nullptr);
  // The start page is written anew and loaded again; the history page stays as it was.
  EXPECT_TRUE(platform::files::Exists(newtab));
  ASSERT_TRUE(WaitUntil([&] { return start->BeginCount() > start_loads && !start->State().IsLoading(); }));
  EXPECT_EQ(kept->BeginCount(), kept_loads);
  EXPECT_EQ(kept->State().PageURL(), history_url);

  // A new request after the closing makes a new window with the address of its own page.
  second->ShowPreferences();
  ASSERT_NE(PrefsPage::Current, nullptr);
  EXPECT_EQ(PrefsPage::Current->CurrentPageURL, "");
}

TEST_F(MainWindowTabsTest, TheDownloadsToolTellsTheRunningDownloadsExceptOnceTheWindowCloses) {
  MainWindow* window = Open(server_.URL("/a"));
  MainWindowProbe::Controls(*window).DownloadsIcon.SetTooltip("");
  DownloadManager::RefreshIcons();
  EXPECT_EQ(MainWindowProbe::Controls(*window).DownloadsIcon.Tooltip(), "Téléchargements");
  MainWindowProbe::SetClosed(*window, true);
  MainWindowProbe::Controls(*window).DownloadsIcon.SetTooltip("avant");
  window->RefreshDownloadIcon();
  window->ShowDownloadsFlyout();
  EXPECT_EQ(MainWindowProbe::Controls(*window).DownloadsIcon.Tooltip(), "avant");
}

}  // namespace

// The window's own pages in tabs on a real display: the start pages of
// ordinary and private windows, and the page commands that tabs hand over,
// obeyed only from the own page made to send them.
#include <gtest/gtest.h>

#include <string>

#include "core/history_store.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings_browsing.h"
#include "core/settings_tabs.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "favorites/favorites_store.h"
#include "notes_ui/history_page.h"
#include "platform/loop.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "siteperms/site_perms.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "window/main_window_fixture.h"

namespace {

class MainWindowPagesTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Browsing().HomeURL.clear();
    Settings::Tabs().NewTabConfig = "before";
    testsupport::Favs().SetRows({"A"}, {"https://a.test/"}, {""});
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    platform::WebContext::Shared().UseProxy("");
    SitePerms::testing::ClearHttpExceptions();
    Settings::Tabs().NewTabConfig.clear();
    testsupport::Favs().Clear();
  }

  // Waits until the tab shows its page whole.
  void WaitShown(BrowserTab* tab, const std::string& url) {
    ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == url && !tab->State().IsLoading(); })) << tab->State().PageURL();
  }
  std::string Js(BrowserTab* tab, const std::string& script) { return RunScriptText(tab->Web(), script); }
  static int BookmarksTabs(MainWindow* window) {
    int count = 0;
    for (const auto& tab : window->Tabs()) count += tab->State().PageURL().find("rezuvid_signets") != std::string::npos;
    return count;
  }
};

TEST_F(MainWindowPagesTest, ANewTabShowsTheNewTabPageAndAPrivateWindowItsStartPage) {
  MainWindow* window = Open();
  BrowserTab* tab = window->CurrentTab();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(window->Pages().NewTabURL(), OwnPage::FileURL("rezuvid_newtab.html"));
  WaitShown(tab, window->Pages().NewTabURL());
  EXPECT_EQ(tab->State().PageTitle(), "Nouvel onglet");
  EXPECT_TRUE(OwnPage::IsNewTab(tab->State().PageURL()));
  // The fixture's one https favorite is the page's one tile.
  EXPECT_EQ(Js(tab, "typeof dorvActive + ',' + typeof cmd + ',' + FAVS.map(function(f){return f.u}).join(' ')"),
            "function,function,https://a.test/");

  Settings::Browsing().EngineName = "DuckDuckGo";
  MainWindow* hidden = OpenWith({.is_private = true});
  ASSERT_TRUE(hidden->PrivateWindow());
  BrowserTab* secret = hidden->CurrentTab();
  ASSERT_NE(secret, nullptr);
  WaitShown(secret, OwnPage::FileURL("rezuvid_prive.html"));
  EXPECT_EQ(secret->State().PageTitle(), "Navigation privée");
  EXPECT_TRUE(OwnPage::IsNewTab(secret->State().PageURL()));
  EXPECT_EQ(hidden->Pages().NewTabURL(), "");  // a private window writes no new-tab page
  EXPECT_EQ(
      Js(secret, "document.forms[0].action + ' ' + document.forms[0].q.name + ' ' + document.scripts.length"),
      "https://duckduckgo.com/ q 0");
}

// The downloads card shows each download's detail line (sizes, speed, time
// left), as the downloads popover does, not its status word.
TEST_F(MainWindowPagesTest, TheDownloadsCardShowsEachDownloadsDetailLine) {
  DownloadManager::Items().clear();
  auto running = std::make_shared<DownloadItem>();
  running->FileName = "big.iso";
  running->Status = Loc::T("En cours");
  running->Received = 512 * 1024;
  running->Total = 2048 * 1024;
  running->StartMicro = static_cast<double>(platform::MonotonicMicros()) + 3600e6;  // no speed yet
  auto done = std::make_shared<DownloadItem>();
  done->FileName = "report.pdf";
  done->Status = Loc::T("Terminé");
  done->Finished = true;
  done->Total = done->Received = 3 * 1024;
  DownloadManager::Items() = {done, running};

  MainWindow* window = Open();
  BrowserTab* tab = window->CurrentTab();
  ASSERT_NE(tab, nullptr);
  WaitShown(tab, window->Pages().NewTabURL());
  const std::string expected = "big.iso=" + DownloadManager::DetailText(*running) +
                               ";report.pdf=" + DownloadManager::DetailText(*done);
  EXPECT_EQ(Js(tab, "DLS.map(function(d){return d.n + '=' + d.d}).join(';')"), expected);
  EXPECT_EQ(expected.find(Loc::T("En cours")), std::string::npos) << expected;
  DownloadManager::Items().clear();
}

TEST_F(MainWindowPagesTest, TheNewTabPageCommandsRunOnTheNextTurnAndOnlyItsOwnCommands) {
  MainWindow* window = Open();
  BrowserTab* tab = window->CurrentTab();
  WaitShown(tab, window->Pages().NewTabURL());

  Js(tab, "cmd('del',{i:0}); 1");  // a bookmarks manager's command: not the new-tab page's
  Js(tab, "cmd('ntcfg',{v:'a&b=c'}); 1");
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::PageCommandsWaiting(*window) == 1; }));
  EXPECT_EQ(Settings::Tabs().NewTabConfig, "before");  // never inside the navigation decision
  clock_.Advance(1);
  EXPECT_EQ(Settings::Tabs().NewTabConfig, "a&b=c");
  EXPECT_EQ(testsupport::Favs().URLs().size(), 1u);

  // The footer's plain link, as the import wizard's request without a tab.
  Js(tab, "location.href = 'http://vovazur.ido/managefavs'; 1");
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::PageCommandsWaiting(*window) == 1; }));
  clock_.Advance(1);
  ASSERT_TRUE(WaitUntil([&] { return BookmarksTabs(window) == 1; }));
  window->SelectTab(0);
  window->QueuePageCommand(nullptr, "http://vovazur.ido/managefavs");
  window->QueuePageCommand(nullptr, "http://vovazur.ido/ntcfg?v=other");
  EXPECT_EQ(MainWindowProbe::PageCommandsWaiting(*window), 1u);
  clock_.Advance(1);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);  // the tab that shows it is selected and written anew
  EXPECT_EQ(BookmarksTabs(window), 1);
  EXPECT_EQ(Settings::Tabs().NewTabConfig, "a&b=c");
}

TEST_F(MainWindowPagesTest, AWebPageThatSendsCommandsGetsNothingDoneAndNothingLeavesTheMachine) {
  // Every request of the web views goes to our server, whatever its host.
  platform::WebContext::Shared().UseProxy(server_.URL(""));
  server_.Route("/web", {.body = "<title>web</title>"});
  server_.Route("/next", {.body = "<title>next</title>"});
  MainWindow* window = Open("http://shop.test/web");
  BrowserTab* tab = window->CurrentTab();
  WaitShown(tab, "http://shop.test/web");

  for (const char* command :
       {"del?i=0", "managefavs", "ntcfg?v=x", "go?u=http%3A%2F%2Fshop.test%2Fnext", "histclear", "NTCFG?v=y"})
  {
    Js(tab, std::string("location.href = 'http://vovazur.ido/") + command + "'; 1");
    Settle(50);  // each navigation decided before the next one starts
  }
  Js(tab, "location.href = '/next'; 1");  // decided after the commands
  WaitShown(tab, "http://shop.test/next");
  EXPECT_EQ(MainWindowProbe::PageCommandsWaiting(*window), 0u);
  clock_.Advance(10);
  EXPECT_EQ(window->Tabs().Count(), 1);
  EXPECT_EQ(testsupport::Favs().URLs().size(), 1u);
  EXPECT_EQ(Settings::Tabs().NewTabConfig, "before");
  for (const auto& request : server_.Requests()) {
    const auto host = request.headers.find("host");
    ASSERT_NE(host, request.headers.end());
    EXPECT_EQ(host->second.find("vovazur"), std::string::npos) << request.path;
  }
}

// The own pages shown while a load leaves them: a load typed in the address
// field or started by the page itself, whose server answers with a redirect
// to one of that page's commands; and a command address typed. None is the
// page's own navigation, and nothing runs.
TEST_F(MainWindowPagesTest, ARedirectOrATypedCommandAddressRunsNoneOfTheOwnPagesCommands) {
  platform::WebContext::Shared().UseProxy(server_.URL(""));
  SitePerms::testing::ClearHttpExceptions();
  Settings::Tabs().ShowWeather = false;
  Settings::History().SetRows({"kept"}, {"https://kept.test/"}, {1000});
  MainWindow* window = Open();
  BrowserTab* tab = window->CurrentTab();
  WaitShown(tab, window->Pages().NewTabURL());
  const std::size_t windows = platform::OpenWindows().size();

  enum class Own { Start, History, HttpsOnly };
  // Shows the page anew and waits until its document is in whole.
  auto show = [&](Own page) {
    const std::int64_t begun = tab->BeginCount();
    std::string url;
    if (page == Own::Start) {
      tab->LoadURL(url = window->Pages().NewTabURL());
    } else if (page == Own::History) {
      tab->LoadURL(url = HistoryPage::WritePage());
    } else {
      // The HTTPS-only page of bank.test, after its www. form failed too: its
      // own button would allow plain http for it.
      tab->Navigation().LetThrough("http://bank.test/", "https://www.bank.test/");
      tab->Navigation().Failed("https://www.bank.test/");
      url = OwnPage::FileURL("rezuvid_erreur.html");
      ASSERT_EQ(tab->Navigation().ErrorFor(), "https://bank.test/");
    }
    ASSERT_TRUE(WaitUntil([&] { return tab->BeginCount() > begun && tab->State().PageURL() == url && !tab->State().IsLoading(); }));
  };
  struct Case {
    Own page;
    const char* command;
  };
  const Case cases[] = {
      {Own::Start, "ntweather?v=1&c=redirected"},
      {Own::Start, "ntcfg?v=redirected"},
      {Own::Start, "importdata"},
      {Own::History, "histdel?u=https%3A%2F%2Fkept.test%2F&d=1000000"},
      {Own::HttpsOnly, "httpok?u=http%3A%2F%2Fbank.test%2F"},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (bool typed : {true, false}) {
      const std::string path = "/to" + std::to_string(++n);
      server_.Route(path, testsupport::Response{.status = 302,
                                                .headers = {{"Location", std::string("http://vovazur.ido/") + c.command}}});
      show(c.page);
      if (HasFatalFailure()) return;
      const std::string site = "http://go.redirect.test" + path;
      if (typed) {
        window->NavigateTo(site);
        clock_.Advance(10);  // the typed load's deferral
      } else {
        Js(tab, "location.href = '" + site + "'; 1");
      }
      // The redirect is decided once its answer is in, and the load ends there.
      ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount(path) >= 1 && !tab->Web().IsLoading(); }))
          << c.command << (typed ? " typed" : " from the page") << ": " << server_.RequestCount(path) << " "
          << tab->Web().URL();
      EXPECT_EQ(MainWindowProbe::PageCommandsWaiting(*window), 0u) << c.command << (typed ? " typed" : " from the page");
      clock_.Advance(1);
    }
  }
  // A command typed as an address, on the page that sends it.
  show(Own::Start);
  window->NavigateTo("http://vovazur.ido/ntcfg?v=typed");
  clock_.Advance(10);
  ASSERT_TRUE(WaitUntil([&] { return !tab->Web().IsLoading(); }));
  EXPECT_EQ(MainWindowProbe::PageCommandsWaiting(*window), 0u);
  clock_.Advance(10);

  EXPECT_EQ(Settings::Tabs().NewTabConfig, "before");
  EXPECT_FALSE(Settings::Tabs().ShowWeather);
  EXPECT_EQ(Settings::History().URLs(), std::vector<std::string>{"https://kept.test/"});
  EXPECT_FALSE(SitePerms::HttpAllowed("bank.test"));
  EXPECT_EQ(platform::OpenWindows().size(), windows) << "no wizard opened";
  EXPECT_EQ(server_.RequestCount("/"), 0u) << "bank.test never asked over http";

  // The HTTPS-only page's own button still works, for its own host only.
  show(Own::HttpsOnly);
  Js(tab, "location.href = 'http://vovazur.ido/httpok?u=' + encodeURIComponent('http://other.test/'); 1");
  Settle(50);  // decided before the next navigation starts
  clock_.Advance(1);
  EXPECT_FALSE(SitePerms::HttpAllowed("other.test")) << "not the host the page was shown for";
  Js(tab, "location.href = document.querySelectorAll('a.btn')[1].href; 1");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return SitePerms::HttpAllowed("bank.test");
  }));
  EXPECT_FALSE(SitePerms::HttpAllowed("other.test"));
}

}  // namespace

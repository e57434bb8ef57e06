// A tab in a real main window, against a server of the test's own.
#include "tab/browser_tab.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/own_page.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_developer.h"
#include "core/settings_privacy.h"
#include "platform/files.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "tab/web_inspector.h"
#include "window/main_window.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::Response;

Response Page(const std::string& title, const std::string& body = "") {
  return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" +
                  body + "</body></html>"};
}

std::string Encode(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

class BrowserTabTest : public testsupport::DisplayTest {
 protected:
  explicit BrowserTabTest(const char* own_screen = nullptr) : DisplayTest(own_screen) {}

  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Settings::Privacy().BlockAds = false;
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
  }

  void TearDown() override {
    if (window_) window_->Close();
    if (platform::virtual_clock::Enabled()) platform::virtual_clock::Advance(10);
    DisplayTest::TearDown();
  }

  BrowserTab* OpenOn(const std::string& url) {
    window_ = MainWindow::Open(testsupport::TestProfile(), {.first_url = url});
    return window_->CurrentTab();
  }

  // Waits until the tab's load of url is complete.
  void WaitLoaded(BrowserTab* tab, const std::string& url) {
    ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == url && !tab->State().IsLoading() && tab->State().Progress() == 100; }))
        << "still at " << tab->State().PageURL();
  }

  std::string Run(BrowserTab* tab, const std::string& script) { return RunScriptText(tab->Web(), script); }

  LoopbackServer server_;
  MainWindow* window_ = nullptr;
};

TEST_F(BrowserTabTest, APageLoadReportsItsProgressTitleAndCompletionToTheWindow) {
  server_.Route("/slow.png", Response{.content_type = "image/png", .body = "x", .delay_ms = 400});
  server_.Route("/page", Page("Bonjour", "<p>texte</p><img src='/slow.png'>"));
  const std::string url = server_.URL("/page");
  BrowserTab* tab = OpenOn(url);
  ASSERT_NE(tab, nullptr);

  std::set<std::int64_t> progress_seen;
  ASSERT_TRUE(WaitUntil([&] {
    progress_seen.insert(tab->State().Progress());
    return tab->State().PageURL() == url && !tab->State().IsLoading() && tab->State().Progress() == 100;
  }));
  EXPECT_EQ(tab->BeginCount(), 1);
  EXPECT_TRUE(std::any_of(progress_seen.begin(), progress_seen.end(), [](auto p) { return p > 0 && p < 100; }))
      << "no progress between 0 and 100 reached the tab";
  ASSERT_TRUE(WaitUntil([&] { return window_->Title() == "Bonjour \u2014 Dorv Web"; })) << window_->Title();
  EXPECT_EQ(tab->State().PageTitle(), "Bonjour");
  EXPECT_EQ(tab->State().LastShownTitle(), "Bonjour");
  // The completed load is a visit.
  ASSERT_FALSE(Settings::History().URLs().empty());
  EXPECT_EQ(Settings::History().URLs().front(), url);
  EXPECT_EQ(Settings::History().Titles().front(), "Bonjour");
}

TEST_F(BrowserTabTest, PageCommandsAreCancelledAndHandledWithoutAnyRequest) {
  // Every request of the web views goes to our server, whatever its host.
  platform::WebContext::Shared().UseProxy(server_.URL(""));
  server_.Route("/a", Page("A"));
  server_.Route("/b", Page("B"));
  BrowserTab* tab = OpenOn("http://shop.test/a");
  WaitLoaded(tab, "http://shop.test/a");
  tab->LoadURL("http://shop.test/b");
  WaitLoaded(tab, "http://shop.test/b");

  // The error page's "back" command, sent by a page: the tab goes back.
  tab->Web().RunScript("location.href = 'http://vovazur.ido/httpback';");
  WaitLoaded(tab, "http://shop.test/a");
  // Commands for the window and in capitals, from a frame and from a link, go nowhere either.
  Run(tab, "document.body.innerHTML = \"<iframe src='HTTP://VOVAZUR.IDO/blocked?u=x'></iframe>"
           "<a id=l href='http://vovazur.ido/newtab'>n</a>\"; document.getElementById('l').click(); 1");
  tab->LoadURL("http://shop.test/b");
  WaitLoaded(tab, "http://shop.test/b");

  bool via_proxy = false;
  for (const auto& r : server_.Requests()) {
    auto host = r.headers.find("host");
    ASSERT_NE(host, r.headers.end());
    EXPECT_EQ(host->second.find("vovazur"), std::string::npos) << r.path;
    via_proxy = via_proxy || host->second == "shop.test";
  }
  EXPECT_TRUE(via_proxy) << "the proxy was not used, so the test proves nothing";
}

TEST_F(BrowserTabTest, PrivilegedCommandsAreObeyedOnlyFromTheProgramsOwnPages) {
  testsupport::VirtualClock clock;  // holds back the commands' deferred steps
  server_.Route("/web", Page("web"));
  server_.Route("/next", Page("next"));
  server_.Route("/plain", Page("plain"));
  BrowserTab* tab = OpenOn(server_.URL("/web"));
  WaitLoaded(tab, server_.URL("/web"));

  // From a web page: the window's command and "Continuer en HTTP" are dropped.
  const std::string httpok = "http://vovazur.ido/httpok?u=" + Encode(server_.URL("/plain"));
  tab->Web().RunScript("location.href = 'http://vovazur.ido/histdel?u=x&d=0';");
  tab->Web().RunScript("location.href = '" + httpok + "';");
  tab->Web().RunScript("location.href = '/next';");
  WaitLoaded(tab, server_.URL("/next"));
  EXPECT_EQ(MainWindowProbe::PageCommandsWaiting(*window_), 0u);
  clock.Advance(10);
  EXPECT_EQ(server_.RequestCount("/plain"), 0u);

  // From the own page that sends it, the window takes the command for its next turn.
  const std::string own = OwnPage::FileURL("rezuvid_historique.html");
  testsupport::WriteText(platform::files::TempFolder() / "rezuvid_historique.html", "<title>own</title>");
  tab->LoadURL(own);
  WaitLoaded(tab, own);
  tab->Web().RunScript("location.href = 'http://vovazur.ido/histdel?u=x&d=0';");
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::PageCommandsWaiting(*window_) == 1; }));
  clock.Advance(1);
  EXPECT_EQ(MainWindowProbe::PageCommandsWaiting(*window_), 0u);
  EXPECT_EQ(MainWindowProbe::PendingFavTab(*window_), tab);

  // "httpok" from the error page loads the plain address.
  tab->Navigation().Failed("https://127.0.0.1:1/plain");
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos; }));
  tab->Web().RunScript("location.href = '" + httpok + "';");
  ASSERT_TRUE(WaitUntil([&] {
    clock.Advance(1);
    return server_.RequestCount("/plain") == 1;
  }));
  WaitLoaded(tab, server_.URL("/plain"));
}

TEST_F(BrowserTabTest, TitleMessagesReachTheirHandlerAndNeverShowAsTitles) {
  server_.Route("/shop", Page("Boutique"));
  BrowserTab* tab = OpenOn(server_.URL("/shop"));
  WaitLoaded(tab, server_.URL("/shop"));
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "Boutique"; }));

  // An address change told by the page moves nothing, on its own host or another;
  // the engine's own address follows the page's history calls.
  const std::string step = server_.URL("/shop/step2");
  Run(tab, "document.title = '§DORV§urlchange|http://other.test/elsewhere'; 1");
  Run(tab, "document.title = '§DORV§mystery|x'; 1");
  Run(tab, "document.title = '§DORV§urlchange|" + server_.URL("/shop/told") + "'; 1");
  Run(tab, "history.pushState({}, '', '/shop/step2'); 1");
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == step; }));
  EXPECT_EQ(tab->State().PageTitle(), "Boutique");
  EXPECT_EQ(window_->Title(), "Boutique \u2014 Dorv Web");
  ASSERT_FALSE(Settings::History().URLs().empty());
  EXPECT_EQ(Settings::History().URLs().front(), step);  // an address change is a visit
  EXPECT_EQ(Settings::History().URLs().size(), 2u);

  // The title put back afterwards is an ordinary title again.
  Run(tab, "document.title = 'Panier'; 1");
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "Panier"; }));
  EXPECT_EQ(Settings::History().Titles().front(), "Panier");
}

TEST_F(BrowserTabTest, UserScriptsRunAtDocumentStartOncePerTab) {
  server_.Route("/start", Page("start"));
  server_.Route("/page", Page("page", "<script>window.seenByPage = window.early;</script>"));
  BrowserTab* tab = OpenOn(server_.URL("/start"));
  WaitLoaded(tab, server_.URL("/start"));
  // With ad blocking off, the shield's own script stays out; the permission shim is in place.
  EXPECT_FALSE(tab->Installed(TabScript::Shield));
  EXPECT_TRUE(tab->Installed(TabScript::Perms));

  const std::string script = "window.early = (window.early || 0) + 1;";
  WebInspector::InstallUserScript(tab, TabScript::Shield, script, false);
  WebInspector::InstallUserScript(tab, TabScript::Shield, script, false);
  EXPECT_TRUE(tab->Installed(TabScript::Shield));
  tab->LoadURL(server_.URL("/page"));
  WaitLoaded(tab, server_.URL("/page"));
  EXPECT_EQ(Run(tab, "String(window.seenByPage) + ',' + window.early"), "1,1");
}

TEST_F(BrowserTabTest, TheLoginWatchIsTheOneSetAndTheTabKeepsWhatItMakesOfAMessage) {
  server_.Route("/start", Page("start"));
  server_.Route("/page", Page("page"));
  BrowserTab* first = OpenOn(server_.URL("/start"));
  WaitLoaded(first, server_.URL("/start"));
  EXPECT_TRUE(first->Installed(TabScript::Autofill));  // the window's start set the autofill's watch
  WebInspector::SetAutofillWatch({"test-world", "testPost",
                                  [] { return "window.webkit.messageHandlers.testPost.postMessage('hi');"; },
                                  [](const std::string& text) { return platform::crypto::Secret("kept " + text); }});
  // A plain http page of the web: no save card takes the login before the test reads it.
  platform::WebContext::Shared().UseProxy(server_.URL(""));
  window_->NewTab("http://shop.test/page");
  BrowserTab* tab = window_->CurrentTab();
  ASSERT_NE(tab, first);
  WaitLoaded(tab, "http://shop.test/page");
  EXPECT_TRUE(tab->Installed(TabScript::Autofill));
  EXPECT_TRUE(WaitUntil([&] { return tab->LoginCapture() == "kept hi"; })) << tab->LoginCapture().view();
  platform::WebContext::Shared().UseProxy("");
}

TEST_F(BrowserTabTest, TheInspectorCommandTurnsInspectionOnForItsTabEvenWhenTheSettingIsOff) {
  Settings::Developer().AllowInspection = false;
  server_.Route("/start", Page("start"));
  BrowserTab* tab = OpenOn(server_.URL("/start"));
  WaitLoaded(tab, server_.URL("/start"));
  EXPECT_FALSE(tab->Web().DeveloperExtras());
  EXPECT_FALSE(WebInspector::Perform(tab, "toggleElementSelection"));  // no counterpart here
  EXPECT_FALSE(tab->Web().DeveloperExtras());
  EXPECT_TRUE(WebInspector::Perform(tab, "show"));
  EXPECT_TRUE(tab->Web().DeveloperExtras());
  EXPECT_FALSE(WebInspector::Perform(nullptr, "show"));
}

TEST_F(BrowserTabTest, ReloadingAFailedTabRetriesTheFailedAddress) {
  server_.Route("/start", Page("start"));
  server_.Route("/flaky", Page("back again"));
  BrowserTab* tab = OpenOn(server_.URL("/start"));
  WaitLoaded(tab, server_.URL("/start"));
  const std::string failed = server_.URL("/flaky");

  for (int round = 1; round <= 2; ++round) {
    tab->Navigation().Failed(failed);
    ASSERT_TRUE(WaitUntil([&] {
      return tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos && !tab->State().IsLoading();
    }));
    EXPECT_EQ(tab->Navigation().ErrorFor(), failed);
    // Its title as the window set it, and then as the page gives it.
    EXPECT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == Loc::T("Impossible d'accéder à ce site"); }));
    // By hand the first time, after a wake the second.
    if (round == 1)
      tab->Reload();
    else
      window_->RecoverAfterWake();
    WaitLoaded(tab, failed);
    EXPECT_EQ(tab->Navigation().ErrorFor(), "");
    EXPECT_EQ(server_.RequestCount("/flaky"), static_cast<std::size_t>(round));
  }
  // The error page is never a visit.
  for (const auto& url : Settings::History().URLs()) EXPECT_EQ(url.find("rezuvid_"), std::string::npos) << url;
}

// A port that nothing listens on turns the connection down at once; a site that never answers
// is given up on: the engine tells the two apart, and so does the page.
TEST_F(BrowserTabTest, ARefusedPortAndASiteThatNeverAnsweredShowDifferentPages) {
  std::string closed;
  {
    LoopbackServer gone;
    closed = gone.URL("/shop");
  }
  // The error page's text once it speaks of the site (host and port) of url.
  auto shown_error = [&](BrowserTab* tab, const std::string& url) {
    const std::string site = url.substr(7, url.find('/', 7) - 7);
    std::string text;
    EXPECT_TRUE(WaitUntil([&] {
      if (tab->State().PageURL().find("rezuvid_erreur.html") == std::string::npos || tab->State().IsLoading())
        return false;
      text = Run(tab, "document.body.innerText");
      return text.find(site) != std::string::npos;
    })) << text;
    return text;
  };
  BrowserTab* tab = OpenOn(closed);
  const std::string refused = shown_error(tab, closed);
  EXPECT_NE(refused.find(Loc::T("a refusé la connexion.")), std::string::npos) << refused;
  EXPECT_EQ(refused.find(Loc::T("n'a pas répondu.")), std::string::npos) << refused;

  tab->Navigation().Failed(server_.URL("/silent"));  // what the load's watchdog gives up with
  const std::string silent = shown_error(tab, server_.URL("/silent"));
  EXPECT_NE(silent.find(Loc::T("n'a pas répondu.")), std::string::npos) << silent;
  EXPECT_EQ(silent.find(Loc::T("a refusé la connexion.")), std::string::npos) << silent;
}

// An external link is followed only from the focused window: other tests' windows would take the focus.
class BrowserTabFocusTest : public BrowserTabTest {
 protected:
  BrowserTabFocusTest() : BrowserTabTest("1000x700x24") {}
};

TEST_F(BrowserTabFocusTest, AnExternalLinkIsLoggedAsOpenedOnlyWhenTheDesktopTookIt) {
  // A mail program of the test's own; nothing takes "sms:" addresses.
  testsupport::WriteText(home_.DataHome() / "applications/test-mailer.desktop",
                         "[Desktop Entry]\nType=Application\nName=Mailer\nExec=true %u\n"
                         "MimeType=x-scheme-handler/mailto;\n");
  testsupport::WriteText(home_.Home() / ".config/mimeapps.list",
                         "[Default Applications]\nx-scheme-handler/mailto=test-mailer.desktop\n");
  server_.Route("/page", Page("page"));
  BrowserTab* tab = OpenOn(server_.URL("/page"));
  WaitLoaded(tab, server_.URL("/page"));
  window_->Present();
  ASSERT_TRUE(WaitUntil([] { return platform::AnyWindowActive(); })) << "the window never got the focus";
  Settings::DownloadLog = true;
  const auto log = Settings::DataFolder() / "journal-telechargements.txt";
  platform::files::Delete(log);

  auto click = [&](const std::string& url) {
    platform::NoteUserPress();
    platform::NavigationRequest request;
    request.url = url;
    return tab->Event_CancelLoad(request);
  };
  EXPECT_TRUE(click("mailto:someone@shop.test"));
  EXPECT_TRUE(click("sms:0612345678"));
  std::string text = testsupport::ReadText(log);
  EXPECT_NE(text.find("lien externe ouvert : mailto:someone@shop.test"), std::string::npos) << text;
  EXPECT_EQ(text.find("sms:"), std::string::npos) << text;
}

TEST_F(BrowserTabTest, RefusedPopUpsAreKeptForTheMoreMenuNewestTwentyOnly) {
  server_.Route("/page", Page("page"));
  BrowserTab* tab = OpenOn(server_.URL("/page"));
  WaitLoaded(tab, server_.URL("/page"));
  Settings::Privacy().BlockAds = true;  // and no recent press: every window a page asks for is refused
  for (int i = 1; i <= 21; ++i) EXPECT_EQ(tab->Event_NewWindow("https://ads.test/" + std::to_string(i)), nullptr);
  ASSERT_EQ(tab->BlockedURLs().size(), 20u);
  EXPECT_EQ(tab->BlockedURLs().front(), "https://ads.test/2");
  EXPECT_EQ(tab->BlockedURLs().back(), "https://ads.test/21");
  EXPECT_EQ(window_->Tabs().Count(), 1);
}

}  // namespace

// The road from a typed text to a page in a real window, against a server of
// the test's own that made-up hosts are pointed at.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_privacy.h"
#include "core/site_lists.h"
#include "siteperms/site_perms.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "privacy/ad_shield.h"
#include "siteperms_ui/site_info_window.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/test_ca.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"
#include "tab/typed_address.h"
#include "window/main_window.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::Request;
using testsupport::Response;

Response Page(const std::string& title) {
  return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>" + title +
                  "</title></head><body>" + title + "</body></html>"};
}

// A port of this machine where nothing listens.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The web view asks for pages; the probes ask with no Accept header.
bool FromWebView(const Request& r) {
  auto accept = r.headers.find("accept");
  return accept != r.headers.end() && accept->second.find("text/html") != std::string::npos;
}

class NavigationTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Settings::Privacy().BlockAds = false;
    Settings::Privacy().HttpsOnly = false;
    SitePerms::testing::ClearHttpExceptions();
    Settings::Browsing().EngineName = "DuckDuckGo";
    Settings::Sites().WwwOnlyHosts.clear();
    Settings::Sites().WwwOnlyLoaded = true;
    server_.Route("/start", Page("start"));
  }

  void TearDown() override {
    Settings::Privacy().HttpsOnly = false;
    SitePerms::testing::ClearHttpExceptions();
    if (window_) window_->Close();
    if (platform::virtual_clock::Enabled()) platform::virtual_clock::Advance(10);
    platform::http_session::UseProxy("");
    DisplayTest::TearDown();
  }

  // Made-up hosts reach `proxy`: the test's server, or a port where nothing listens.
  static void PointHostsAt(const std::string& proxy) {
    platform::WebContext::Shared().UseProxy(proxy);
    platform::http_session::UseProxy(proxy);
  }

  // Loads a page of a made-up host that "/" serves: from then on the web
  // view's proxy is in use (WebKit takes a new proxy on its own time).
  void WaitForProxy(BrowserTab* tab) {
    tab->LoadURL("http://ready.test/");
    WaitLoaded(tab, "http://ready.test/");
    ASSERT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "ready.test"; }));
  }

  BrowserTab* Open(bool is_private = false) {
    window_ = MainWindow::Open(testsupport::TestProfile(), {.is_private = is_private, .first_url = server_.URL("/start")});
    BrowserTab* tab = window_->CurrentTab();
    WaitLoaded(tab, server_.URL("/start"));
    if (!starts_)
      tab->Web().OnLoadStarted = [this, told = tab->Web().OnLoadStarted] {
        ++starts_;
        told();
      };
    return tab;
  }

  void WaitLoaded(BrowserTab* tab, const std::string& url) {
    ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == url && !tab->State().IsLoading() && tab->State().Progress() == 100; }))
        << "still at " << tab->State().PageURL() << " (web view at " << tab->Web().URL() << ", loading "
        << tab->State().IsLoading() << ", documents " << tab->BeginCount() << ", www. tried " << tab->Navigation().WwwTried() << ")";
  }

  // Types a text, as Return in the address field does, and lets its deferred load start.
  void Type(const std::string& text) {
    told_starts_ = starts_;
    window_->NavigateTo(text);
    clock_.Advance(10);
  }

  std::string Run(BrowserTab* tab, const std::string& script) { return RunScriptText(tab->Web(), script); }

  // Waits until an https attempt on that host asked the test's server, the proxy, for its tunnel.
  bool Tunnelled(const std::string& host) {
    return WaitUntil([&] {
      for (const Request& r : server_.Requests())
        if (r.method == "CONNECT" && r.headers.count("host") && r.headers.at("host") == host) return true;
      return false;
    });
  }

  // Tells url's failure, as the watchdog's probe does, once the web view has
  // begun a load since the last told or typed: loads given back to back, before
  // the engine has begun any, may be lost by WebKit, and a probe's tunnel may
  // come before the web view's attempt has begun.
  void FailOnceBegun(BrowserTab* tab, const std::string& url) {
    ASSERT_TRUE(WaitUntil([&] { return starts_ > told_starts_; })) << "no load began for " << url;
    told_starts_ = starts_;
    tab->Navigation().Failed(url);
  }

  testsupport::VirtualClock clock_;
  LoopbackServer server_;
  MainWindow* window_ = nullptr;
  int starts_ = 0;  // loads the first tab's web view began
  int told_starts_ = 0;
};

TEST_F(NavigationTest, ABareDomainThatAnswersOnlyOnWwwLoadsTheWwwFormAndIsLearnt) {
  PointHostsAt(server_.URL(""));
  std::size_t bare_requests = 0, bare_page_requests = 0;
  server_.Route("/", [&](const Request& r) {
    if (r.headers.at("host") != "shop.test") return Page(r.headers.at("host"));
    ++bare_requests;
    if (FromWebView(r)) ++bare_page_requests;
    return Response{.never_answer = true};
  });
  BrowserTab* tab = Open();
  WaitForProxy(tab);

  Type("http://shop.test/");
  EXPECT_EQ(tab->Navigation().Target(), "http://shop.test/");
  ASSERT_TRUE(WaitUntil([&] { return bare_page_requests == 1; }));
  EXPECT_EQ(tab->State().PageTitle(), "shop.test");
  // The www. form answers first; the bare form gets its 350 ms of grace.
  ASSERT_TRUE(WaitUntil([&] { return tab->Navigation().Race().RaceWwwOK; }));
  EXPECT_FALSE(tab->Navigation().Race().RaceBareOK);
  clock_.Advance(350);
  EXPECT_EQ(tab->Navigation().WwwTried(), "http://shop.test/");
  WaitLoaded(tab, "http://www.shop.test/");
  EXPECT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "www.shop.test"; })) << tab->State().PageTitle();
  EXPECT_TRUE(Settings::WwwOnlyHas("shop.test"));
  EXPECT_EQ(tab->Navigation().WwwTried(), "");

  // The next time the www. form loads at once, and nothing races.
  std::size_t asked = bare_requests;
  Type("http://shop.test/");
  EXPECT_EQ(tab->Navigation().Target(), "http://www.shop.test/");
  WaitLoaded(tab, "http://www.shop.test/");
  clock_.Advance(3000);
  EXPECT_EQ(bare_requests, asked);
}

TEST_F(NavigationTest, AnUnreachableHostGetsOneWwwRetryThenTheErrorPage) {
  BrowserTab* tab = Open();
  PointHostsAt("http://127.0.0.1:1");  // nothing listens: every site is unreachable
  const std::string url = "http://a.nowhere.test/x?q=1";
  const std::string www = "http://www.a.nowhere.test/x?q=1";

  Type(url);
  // WebKit tells the failure at once (the clock, and with it the watchdog,
  // stands still): the www. form is tried; it fails too: the error page, for it.
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos; }));
  EXPECT_EQ(tab->Navigation().WwwTried(), url);
  EXPECT_EQ(tab->State().PageURL(), OwnPage::FileURL("rezuvid_erreur.html"));
  // (The error page's own load ends the retry: what was tried is in the error's address.)
  EXPECT_EQ(tab->Navigation().ErrorFor(), www);
  EXPECT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == Loc::T("Impossible d'accéder à ce site"); }));
  EXPECT_EQ(Run(tab, "document.querySelector('b').textContent"), "www.a.nowhere.test");
  EXPECT_EQ(Run(tab, "document.querySelector('a.primary').href"), www);
  EXPECT_EQ(Run(tab, "document.querySelectorAll('a')[1].href"), "https://duckduckgo.com/?q=www.a.nowhere.test");
  // The page file is in the private temporary folder.
  auto mode = std::filesystem::status(platform::files::TempFolder()).permissions();
  EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST_F(NavigationTest, TheWatchdogProbesALoadThatBeginsNoDocumentIn8Seconds) {
  server_.Route("/silent", Response{.never_answer = true});
  server_.Route("/page", Page("page"));
  BrowserTab* tab = Open();

  // A page that loads in time leaves the watchdog silent.
  Type(server_.URL("/page"));
  WaitLoaded(tab, server_.URL("/page"));
  clock_.Advance(8000);
  platform::RunLoopUntil([] { return false; }, 200);  // a look for a probe that must not come
  EXPECT_EQ(server_.RequestCount("/page"), 1u);

  Type(server_.URL("/silent"));
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/silent") == 1; }));
  EXPECT_TRUE(tab->Navigation().Watched());
  clock_.Advance(7999);
  platform::RunLoopUntil([] { return false; }, 200);  // not yet
  EXPECT_EQ(server_.RequestCount("/silent"), 1u);
  clock_.Advance(1);
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/silent") == 2; })) << "no probe";
  EXPECT_FALSE(tab->Navigation().Watched());
}

TEST_F(NavigationTest, AProbedLinkThatAnswersWithAFileIsADownloadAndAPageLoads) {
  server_.Route("/report", Response{.content_type = "application/octet-stream",
                                    .body = std::string(1 << 20, 'r'),
                                    .headers = {{"Content-Disposition", "attachment; filename=\"report.bin\""}}});
  server_.Route("/article", Page("article"));
  BrowserTab* tab = Open();

  tab->State().BeginLoad(tab->State().Progress());
  tab->StartProbe(server_.URL("/report"), false);
  ASSERT_TRUE(WaitUntil([&] { return !tab->State().IsLoading(); }));
  // The probe asked for the headers, then the download fetched the file; the tab still shows its page.
  ASSERT_TRUE(WaitUntil([&] { return platform::files::Exists(home_.Home() / "Downloads" / "report.bin"); }));
  EXPECT_EQ(server_.RequestCount("/report"), 2u);
  EXPECT_EQ(tab->State().PageURL(), server_.URL("/start"));

  tab->StartProbe(server_.URL("/article"), false);
  WaitLoaded(tab, server_.URL("/article"));
  EXPECT_EQ(server_.RequestCount("/article"), 2u);  // the probe, then the page
}

TEST_F(NavigationTest, APrivateWindowChecksABareDomainButNeverRacesNorLearns) {
  PointHostsAt(server_.URL(""));
  std::size_t bare_page_requests = 0;
  server_.Route("/", [&](const Request& r) {
    if (r.headers.at("host") != "shop.test") return Page(r.headers.at("host"));
    if (FromWebView(r)) ++bare_page_requests;
    return Response{.never_answer = true};
  });
  BrowserTab* tab = Open(true);
  ASSERT_TRUE(window_->PrivateWindow());
  tab->Web().Context().UseProxy(server_.URL(""));
  WaitForProxy(tab);

  Type("http://shop.test/");
  ASSERT_TRUE(WaitUntil([&] { return bare_page_requests == 1; }));  // the page's load is under way
  EXPECT_EQ(tab->Navigation().Race().RaceTab, nullptr);
  EXPECT_EQ(tab->Navigation().Race().ApexTab, &tab->Navigation());
  clock_.Advance(3000);
  WaitLoaded(tab, "http://www.shop.test/");
  EXPECT_FALSE(Settings::WwwOnlyHas("shop.test"));
}

TEST_F(NavigationTest, HomeIsTheHomeAddressAsTypedOrTheNewTabPage) {
  server_.Route("/home", Page("home"));
  BrowserTab* tab = Open();
  // Written without a scheme, the home address loads as the address field would load it.
  Settings::Browsing().HomeURL = "localhost:" + std::to_string(server_.Port()) + "/home";
  window_->GoHome();
  WaitLoaded(tab, "http://localhost:" + std::to_string(server_.Port()) + "/home");
  Settings::Browsing().HomeURL = "";
  window_->GoHome();
  WaitLoaded(tab, OwnPage::FileURL("rezuvid_newtab.html"));
}

// A home page typed in the preferences without a scheme, on this machine:
// stored as the address field loads it, shown at start and by Home.
TEST_F(NavigationTest, AHomePageTypedWithoutASchemeLoadsAtStartAndFromHome) {
  server_.Route("/x.html", Page("home"));
  server_.Route("/other", Page("other"));
  const std::string typed = "127.0.0.1:" + std::to_string(server_.Port()) + "/x.html";
  Settings::Browsing().HomeURL = TypedAddress::HomePage(typed);
  EXPECT_EQ(Settings::Browsing().HomeURL, "http://" + typed);

  window_ = MainWindow::Open(testsupport::TestProfile());
  BrowserTab* tab = window_->CurrentTab();
  WaitLoaded(tab, "http://" + typed);
  Type(server_.URL("/other"));
  WaitLoaded(tab, server_.URL("/other"));
  window_->GoHome();
  WaitLoaded(tab, "http://" + typed);
}

// Nothing answers (a closed port, or one WebKit never connects to): the error
// page comes from WebKit's report, with the clock and the watchdog standing
// still, also when typed from a tab showing a local file.
TEST_F(NavigationTest, ARefusedConnectionShowsTheErrorPageAtOnce) {
  const std::filesystem::path local = home_.Home() / "local.html";
  ASSERT_TRUE(platform::files::WriteFileAtomic(local, "<!doctype html><title>local</title>local"));
  const std::string local_url = platform::files::FileURL(local);
  BrowserTab* tab = Open();
  Type(local_url);
  WaitLoaded(tab, local_url);

  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/refused";
  for (const std::string& url : {closed, std::string("http://127.0.0.1:9/refused")}) {
    Type(url);
    ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == OwnPage::FileURL("rezuvid_erreur.html"); }))
        << url << ": the tab is at " << tab->State().PageURL();
    EXPECT_EQ(tab->Navigation().ErrorFor(), url);
    EXPECT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == Loc::T("Impossible d'accéder à ce site"); }));
    EXPECT_EQ(Run(tab, "document.querySelector('b').textContent"), url.substr(7, url.find('/', 7) - 7));
    EXPECT_EQ(MainWindowProbe::Address(*window_).Text(), url);
    Type(local_url);
    WaitLoaded(tab, local_url);
  }
}

TEST_F(NavigationTest, ATypedLocalAddressLoadsOverHttp) {
  server_.Route("/page2.html", Page("page2"));
  BrowserTab* tab = Open();
  const std::string typed = "127.0.0.1:" + std::to_string(server_.Port()) + "/page2.html";
  Type(typed);
  EXPECT_EQ(tab->Navigation().Target(), "http://" + typed);
  WaitLoaded(tab, "http://" + typed);
  EXPECT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "page2"; })) << tab->State().PageTitle();
  EXPECT_EQ(tab->Navigation().ErrorFor(), "");
}

// A made-up public host, typed without a scheme, whose https fails (the
// window hears it as the watchdog's probe would tell it): after the www.
// retry, plain http.
TEST_F(NavigationTest, AGuessedHttpsThatFailsIsTriedOnceOverHttp) {
  PointHostsAt(server_.URL(""));
  server_.Route("/", [&](const Request& r) { return Page(r.headers.at("host")); });
  server_.Route("/page", [&](const Request& r) { return Page("plain " + r.headers.at("host")); });
  BrowserTab* tab = Open();
  WaitForProxy(tab);

  Type("a.madeup.example/page");
  EXPECT_EQ(tab->Navigation().Target(), "https://a.madeup.example/page");
  EXPECT_EQ(tab->Navigation().Fallback(), "http://a.madeup.example/page");
  FailOnceBegun(tab, "https://a.madeup.example/page");
  EXPECT_EQ(tab->Navigation().WwwTried(), "https://a.madeup.example/page");
  FailOnceBegun(tab, "https://www.a.madeup.example/page");
  EXPECT_EQ(tab->Navigation().Target(), "http://a.madeup.example/page");
  WaitLoaded(tab, "http://a.madeup.example/page");
  EXPECT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "plain a.madeup.example"; })) << tab->State().PageTitle();
  EXPECT_EQ(tab->Navigation().Fallback(), "");
  EXPECT_EQ(tab->Navigation().ErrorFor(), "");
}

TEST_F(NavigationTest, HttpsOnlyExplainsAFailedUpgradeAndContinuesOverHttpForTheRun) {
  PointHostsAt(server_.URL(""));
  server_.Route("/", [&](const Request& r) { return Page(r.headers.at("host")); });
  server_.Route("/page", [&](const Request& r) { return Page("plain " + r.headers.at("host")); });
  BrowserTab* tab = Open();
  WaitForProxy(tab);
  Settings::Privacy().HttpsOnly = true;

  Type("a.madeup.example/page");
  EXPECT_EQ(tab->Navigation().Target(), "https://a.madeup.example/page");
  EXPECT_EQ(tab->Navigation().UpgradedFrom(), "http://a.madeup.example/page");
  EXPECT_EQ(tab->Navigation().Fallback(), "");
  FailOnceBegun(tab, "https://a.madeup.example/page");
  FailOnceBegun(tab, "https://www.a.madeup.example/page");
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos; }));
  EXPECT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == Loc::T("Connexion sécurisée impossible"); }));
  EXPECT_EQ(Run(tab, "document.querySelector('b').textContent"), "a.madeup.example");
  EXPECT_EQ(tab->Navigation().ErrorFor(), "https://a.madeup.example/page") << "the address its page speaks of";

  // "Continuer en HTTP": the plain address loads, and its host stays plain for the run.
  Run(tab, "location.href = document.querySelectorAll('a.btn')[1].href; 'ok'");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return SitePerms::HttpAllowed("a.madeup.example") && tab->Navigation().Target() == "http://a.madeup.example/page";
  }));
  WaitLoaded(tab, "http://a.madeup.example/page");
  EXPECT_TRUE(SitePerms::HttpAllowed("a.madeup.example"));
  Type("http://a.madeup.example/other");
  EXPECT_EQ(tab->Navigation().Target(), "http://a.madeup.example/other");
  WaitLoaded(tab, "http://a.madeup.example/other");
  // A machine name of the local network is never upgraded.
  Type("http://nas/");
  EXPECT_EQ(tab->Navigation().Target(), "http://nas/");
  WaitLoaded(tab, "http://nas/");
}

}  // namespace

namespace {

// The hosts that asked the test's server, the proxy, for a path.
std::size_t Asked(const LoopbackServer& server, const std::string& host, const std::string& path) {
  std::size_t n = 0;
  for (const Request& r : server.Requests())
    if (r.path == path && r.headers.count("host") && r.headers.at("host") == host) ++n;
  return n;
}

}  // namespace

TEST_F(NavigationTest, WithHttpsOnlyAPlainFrameNeverTakesTheTabWhileThePageItselfIsUpgraded) {
  PointHostsAt(server_.URL(""));
  server_.Route("/", [&](const Request& r) { return Page(r.headers.at("host")); });
  server_.Route("/framed", Response{.body = "<!doctype html><title>framed</title>"
                                            "<iframe src='http://www.secure.example/plainpage'></iframe>"});
  server_.Route("/plainpage", Page("in a frame"));
  server_.Route("/next", Page("next over http"));
  BrowserTab* tab = Open();
  WaitForProxy(tab);
  Settings::Privacy().HttpsOnly = true;
  SitePerms::AllowHttp("plain.example");  // as "Continuer en HTTP" leaves it
  AdShield::testing::SetAppActive(true);
  platform::NoteUserPress();  // the user just clicked: the clock stands still

  tab->LoadURL("http://plain.example/framed");
  WaitLoaded(tab, "http://plain.example/framed");
  // The frame loads as the engine lets it, over http, inside the page.
  ASSERT_TRUE(WaitUntil([&] { return Asked(server_, "www.secure.example", "/plainpage") == 1; }));
  clock_.Advance(5);
  EXPECT_EQ(tab->State().PageURL(), "http://plain.example/framed");
  EXPECT_EQ(tab->Navigation().Target(), "");
  EXPECT_EQ(tab->Navigation().UpgradedFrom(), "");
  EXPECT_EQ(Run(tab, "document.title"), "framed");

  // The page's own move to a plain address is upgraded, and never shows nor goes out over http.
  Run(tab, "location.href = 'http://up.example/next'; 'ok'");
  ASSERT_TRUE(WaitUntil([&] {  // its first request, whichever it is
    clock_.Advance(1);
    for (const Request& r : server_.Requests())
      if (r.headers.count("host") && r.headers.at("host") == "up.example") return true;
    return false;
  }));
  EXPECT_EQ(Asked(server_, "up.example", "/next"), 0u) << "the plain request went out";
  EXPECT_TRUE(Tunnelled("up.example"));
  EXPECT_EQ(tab->State().PageURL(), "http://plain.example/framed");
  AdShield::testing::SetAppActive(std::nullopt);
}

// A secure page that moves itself to a plain address, by script, redirect or
// link, long after the last input or just after it: its https form goes out,
// and nothing of the plain address (path, query, cookies) ever does.
TEST_F(NavigationTest, WithHttpsOnlyAPagesMoveToAPlainAddressSendsNoPlainRequest) {
  LoopbackServer secure(true);
  secure.Route("/late", Response{.body = "<!doctype html><title>late</title>"
                                         "<iframe src='http://framed.example/plainpage'></iframe>"});
  ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(secure.CertificatePEM(), "localhost"));
  platform::WebContext::Shared().UseProxy(server_.URL(""), {"localhost"});
  platform::http_session::UseProxy(server_.URL(""));
  server_.Route("/", [&](const Request& r) { return Page(r.headers.at("host")); });
  server_.Route("/next", Page("next over http"));
  server_.Route("/plainpage", Page("in a frame"));
  BrowserTab* tab = Open();
  WaitForProxy(tab);
  Settings::Privacy().HttpsOnly = true;
  AdShield::testing::SetAppActive(true);
  const std::string page = "https://localhost:" + std::to_string(secure.Port()) + "/late";

  struct Case {
    const char* name;
    int since_input_ms;
  };
  const Case cases[] = {{"seven seconds after the last key", 7000}, {"just after a click", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string host = "late" + std::to_string(&c - cases) + ".example";
    const std::string plain = "http://" + host + "/next?q=secret";
    window_->NewTab(page);
    tab = window_->CurrentTab();
    WaitLoaded(tab, page);
    // Its plain frame's request is not taken for the page's own move: the page stays.
    ASSERT_EQ(Run(tab, "'asked'"), "asked");  // after what was asked of the page before
    clock_.Advance(10);
    EXPECT_EQ(tab->Navigation().Target(), "");
    EXPECT_EQ(tab->Web().URL(), page);
    platform::NoteUserPress();
    clock_.Advance(c.since_input_ms);
    Run(tab, "location.href = '" + plain + "'; 'ok'");
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      return tab->Navigation().Target() == "https://" + host + "/next?q=secret";
    }));
    EXPECT_EQ(tab->Navigation().UpgradedFrom(), plain);
    ASSERT_TRUE(Tunnelled(host));
    EXPECT_EQ(Asked(server_, host, "/next"), 0u) << "the plain request went out";
  }
  // The secure page's plain frame was never asked for either: the engine refuses it.
  EXPECT_EQ(Asked(server_, "framed.example", "/plainpage"), 0u);
  AdShield::testing::SetAppActive(std::nullopt);
}

// A page the engine shows over plain HTTP as it is allowed to (a local host's,
// a host the user let stay plain, a file of this machine) that moves itself to
// a plain public address: the engine itself asks for the https form, and the
// plain request never leaves. A host let stay plain still loads plain, and the
// failed upgrade's "Continuer en HTTP" leaves its host plain from its retry on.
TEST_F(NavigationTest, WithHttpsOnlyAPlainOrFilePagesMoveToAPublicPlainHostSendsNoPlainRequest) {
  LoopbackServer moved(true, "moved.example");
  moved.Route("/next", Page("next over https"));
  ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(moved.CertificatePEM(), "moved.example"));
  server_.Tunnel("moved.example", moved.Port());
  PointHostsAt(server_.URL(""));
  server_.Route("/", [&](const Request& r) { return Page(r.headers.at("host")); });
  server_.Route("/next", [&](const Request& r) { return Page("next over http " + r.headers.at("host")); });
  BrowserTab* tab = Open();
  WaitForProxy(tab);
  Settings::Privacy().HttpsOnly = true;
  SitePerms::AllowHttp("kept.example");  // as "Continuer en HTTP" leaves it
  const std::filesystem::path file = home_.Root() / "page.html";
  testsupport::WriteText(file, "<!doctype html><title>a file</title>");

  // Each move asks for "http://moved.example/next?move=N", the N-th of the table.
  server_.Route("/hop", [&](const Request& r) {
    return Response{.status = 302, .headers = {{"Location", "http://moved.example/next?" + r.query}}};
  });
  struct Move {
    std::string from;
    const char* script;  // given the address as "target"
  };
  const Move moves[] = {
      {"http://ready.test/", "location.href = target"},
      {"http://kept.example/", "location.href = target"},
      {"file://" + file.string(), "location.href = target"},
      {"http://ready.test/", "location.href = 'http://ready.test/hop?' + target.split('?')[1]"},  // a redirect
      {"http://kept.example/", "var f = document.createElement('form'); f.method = 'post'; f.action = target;"
                               " document.body.appendChild(f); f.submit()"},
  };
  for (const Move& move : moves) {
    const std::size_t n = &move - moves;
    SCOPED_TRACE(std::string(move.script) + " from " + move.from);
    const std::string target = "http://moved.example/next?move=" + std::to_string(n);
    tab->LoadURL(move.from);
    WaitLoaded(tab, move.from);
    Run(tab, "var target = '" + target + "'; " + move.script + "; 'ok'");
    WaitLoaded(tab, "https://" + target.substr(7));
    EXPECT_EQ(Asked(server_, "moved.example", "/next"), 0u) << "the plain request went out";
    EXPECT_EQ(Asked(moved, "moved.example", "/next"), n + 1);
  }

  // A private window's pages alike.
  MainWindow* veiled =
      MainWindow::Open(testsupport::TestProfile(), {.is_private = true, .first_url = server_.URL("/start")});
  BrowserTab* hidden = veiled->CurrentTab();
  WaitLoaded(hidden, server_.URL("/start"));
  hidden->Web().Context().UseProxy(server_.URL(""));
  ASSERT_TRUE(hidden->Web().Context().TrustCertificate(moved.CertificatePEM(), "moved.example"));
  WaitForProxy(hidden);
  Run(hidden, "location.href = 'http://moved.example/next?private'; 'ok'");
  WaitLoaded(hidden, "https://moved.example/next?private");
  EXPECT_EQ(Asked(server_, "moved.example", "/next"), 0u) << "the plain request went out";
  veiled->Close();

  // A host let stay plain, and the local ones, load plain whatever page moves to them.
  for (const char* host : {"www.kept.example", "nas", "printer.local", "10.1.2.3", "[fd00::1]"}) {
    SCOPED_TRACE(host);
    tab->LoadURL("http://ready.test/");
    WaitLoaded(tab, "http://ready.test/");
    Run(tab, "location.href = 'http://" + std::string(host) + "/next'; 'ok'");
    WaitLoaded(tab, "http://" + std::string(host) + "/next");
    EXPECT_EQ(Asked(server_, host, "/next"), 1u);
  }

  // A public host with no https: its failed upgrade explains, and "Continuer
  // en HTTP" loads the plain address, which the engine no longer upgrades.
  told_starts_ = starts_;
  Run(tab, "location.href = 'http://nohttps.example/next'; 'ok'");
  FailOnceBegun(tab, "https://nohttps.example/next");  // as the engine tells the failure
  FailOnceBegun(tab, "https://www.nohttps.example/next");
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos; }));
  EXPECT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == Loc::T("Connexion sécurisée impossible"); }))
      << tab->State().PageTitle();
  EXPECT_EQ(Asked(server_, "nohttps.example", "/next"), 0u) << "the plain request went out";
  Run(tab, "location.href = document.querySelectorAll('a.btn')[1].href; 'ok'");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return SitePerms::HttpAllowed("nohttps.example");
  }));
  WaitLoaded(tab, "http://nohttps.example/next");
  EXPECT_EQ(Asked(server_, "nohttps.example", "/next"), 1u);
}

// An address that carries a user name and password, which a plain local
// page moves to by script or by a link: it goes out in https like any other,
// and its plain form (path, query, cookies) never leaves.
TEST_F(NavigationTest, WithHttpsOnlyAPlainPagesMoveToAnAddressWithAUserAndPasswordSendsNoPlainRequest) {
  LoopbackServer moved(true, "bank.example");
  moved.Route("/compte", Page("over https"));
  ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(moved.CertificatePEM(), "bank.example"));
  server_.Tunnel("bank.example", moved.Port());
  PointHostsAt(server_.URL(""));
  server_.Route("/", [&](const Request& r) { return Page(r.headers.at("host")); });
  server_.Route("/compte", Page("over http"));
  BrowserTab* tab = Open();
  WaitForProxy(tab);
  Settings::Privacy().HttpsOnly = true;

  const char* moves[] = {
      "location.href = target",
      "var a = document.createElement('a'); a.href = target; document.body.appendChild(a); a.click()",
  };
  for (const char* user : {"x:y@", "x@", "nas:1@"}) {
    for (const char* move : moves) {
      SCOPED_TRACE(std::string(move) + " to " + user);
      const std::size_t secure = Asked(moved, "bank.example", "/compte");
      tab->LoadURL("http://ready.test/");
      WaitLoaded(tab, "http://ready.test/");
      Run(tab, "var target = 'http://" + std::string(user) + "bank.example/compte?session=abc'; " + move + "; 'ok'");
      ASSERT_TRUE(WaitUntil([&] { return Asked(moved, "bank.example", "/compte") > secure; }));
      EXPECT_EQ(Asked(server_, "bank.example", "/compte"), 0u) << "the plain request went out";
    }
  }
}

TEST_F(NavigationTest, ARefusedCertificateIsNeverTriedUnderAnotherNameNorOverHttp) {
  PointHostsAt(server_.URL(""));
  server_.Route("/", [&](const Request& r) { return Page(r.headers.at("host")); });
  server_.Route("/page", [&](const Request& r) { return Page("plain " + r.headers.at("host")); });
  BrowserTab* tab = Open();
  WaitForProxy(tab);
  testsupport::TestCA ca;
  const std::int64_t now = static_cast<std::int64_t>(platform::WallSeconds()), day = 86400;
  struct Case {
    std::string host;
    testsupport::LeafOptions leaf;
    unsigned faults;  // as the TLS layer judges the certificate
    const char* reason;
  };
  const Case cases[] = {
      {"badcert.example", {.common_name = "badcert.example", .not_before = now - day, .not_after = now + day,
                           .stray_signature = true},
       platform::kUnknownIssuer, "Non valide (émetteur non reconnu)"},
      {"expired.example", {.common_name = "expired.example", .not_before = now - 90 * day, .not_after = now - day},
       platform::kExpired, "Non valide (date dépassée ou pas encore active)"},
      {"selfsigned.example", {.common_name = "selfsigned.example", .not_before = now - day, .not_after = now + day,
                              .self_signed = true},
       platform::kUnknownIssuer, "Non valide (émetteur non reconnu)"},
      {"wronghost.example", {.common_name = "other.example", .not_before = now - day, .not_after = now + day},
       platform::kWrongHost, "Non valide (délivré pour un autre nom)"},
  };
  for (const Case& c : cases) {
    const std::string url = "https://" + c.host + "/page";
    Type(c.host + "/page");  // typed without a scheme: a refused https would once have fallen back to http
    EXPECT_EQ(tab->Navigation().Fallback(), "http://" + c.host + "/page");
    ASSERT_TRUE(Tunnelled(c.host));
    std::optional<platform::CertificateInfo> cert = platform::CertificateFromDer(ca.Issue(c.leaf));
    ASSERT_TRUE(cert);
    cert->faults = c.faults;
    tab->Event_TlsFailure(url, *cert);  // the TLS layer refused it for this address
    tab->Navigation().Failed(url);
    EXPECT_EQ(tab->Navigation().WwwTried(), "") << c.host;
    EXPECT_EQ(tab->Navigation().ErrorFor(), url);
    EXPECT_EQ(tab->State().PageTitle(), Loc::T("Certificat non valide"));
    ASSERT_TRUE(WaitUntil([&] {
      return tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos &&
             Run(tab, "document.querySelector('b').textContent") == c.host;
    }));
    EXPECT_EQ(Run(tab, "document.querySelector('.reason').textContent"), Loc::T(c.reason));
    EXPECT_EQ(Run(tab, "document.querySelector('a.btn:not(.primary)').href"), url) << "Réessayer";
    EXPECT_EQ(Asked(server_, c.host, "/page"), 0u) << "never over http";
    EXPECT_EQ(Asked(server_, "www." + c.host, "/page"), 0u);
    for (const Request& r : server_.Requests())
      EXPECT_NE(r.headers.count("host") ? r.headers.at("host") : "", "www." + c.host + ":443") << "never as www.";
  }
}

namespace {

// A real self-signed site at its made-up name, and its www. form with a
// certificate the engine and the probes accept: on every visit the bare name
// ends on the certificate's page, never on the www. form, which is never learnt.
TEST_F(NavigationTest, EveryVisitOfASelfSignedHostShowsItsCertificatePageAndNeverItsWwwForm) {
  LoopbackServer bare{true, "selfsigned.example"}, www{true, "www.selfsigned.example"};
  bare.Route("/", Page("bare"));
  www.Route("/", Page("www"));
  ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(www.CertificatePEM(), "www.selfsigned.example"));
  ASSERT_TRUE(platform::http_session::TrustCertificate(www.CertificatePEM()));
  server_.Tunnel("selfsigned.example", bare.Port());
  server_.Tunnel("www.selfsigned.example", www.Port());
  PointHostsAt(server_.URL(""));
  server_.Route("/", [&](const Request& r) { return Page(r.headers.at("host")); });
  BrowserTab* tab = Open();
  WaitForProxy(tab);

  for (int visit = 1; visit <= 4; ++visit) {
    Type("selfsigned.example");
    ASSERT_TRUE(WaitUntil([&] {
      return (tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos && !tab->State().IsLoading()) ||
             tab->State().PageURL().find("www.") != std::string::npos;
    })) << "visit " << visit << " at " << tab->State().PageURL();
    EXPECT_EQ(tab->Navigation().ErrorFor(), "https://selfsigned.example/") << "visit " << visit;
    EXPECT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == Loc::T("Certificat non valide"); })) << tab->State().PageTitle();
    EXPECT_EQ(Run(tab, "document.querySelector('.reason').textContent"), Loc::T("Non valide (émetteur non reconnu)"));
    EXPECT_EQ(tab->Navigation().WwwTried(), "") << "visit " << visit;
    // Between visits, a page of another site.
    Type("http://ready.test/");
    WaitLoaded(tab, "http://ready.test/");
  }
  for (const Request& r : www.Requests()) EXPECT_FALSE(FromWebView(r)) << "the www. form's page is never loaded";
  EXPECT_FALSE(Settings::WwwOnlyHas("selfsigned.example"));
  EXPECT_FALSE(std::filesystem::exists(Settings::DataFolder() / "sites-www.txt"));
  platform::http_session::TrustCertificate("");
}

}  // namespace

namespace {

// A site whose certificate the engine trusted, switched during the run to one
// no authority vouches for: every reload shows the certificate's page for the
// address, its www. form is never loaded nor learnt, and a host learnt as
// www.-only before is forgotten once its bare name's certificate fails.
TEST_F(NavigationTest, AReloadAfterTheCertificateTurnedBadShowsTheCertificatePageAndLearnsNothing) {
  LoopbackServer good{true, "turn.example"}, bad{true, "turn.example"}, www{true, "www.turn.example"};
  // Each answer closes its connection, so that the next request meets the certificate served then.
  const Response answer{.body = "<!doctype html><title>turn</title>turn", .headers = {{"Connection", "close"}}};
  for (LoopbackServer* s : {&good, &bad, &www}) s->Route("/page", answer);
  ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(good.CertificatePEM(), "turn.example"));
  ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(www.CertificatePEM(), "www.turn.example"));
  ASSERT_TRUE(platform::http_session::TrustCertificate(www.CertificatePEM()));
  server_.Tunnel("www.turn.example", www.Port());
  PointHostsAt(server_.URL(""));
  server_.Route("/", [&](const Request& r) { return Page(r.headers.at("host")); });
  BrowserTab* tab = Open();
  WaitForProxy(tab);
  const std::string url = "https://turn.example/page";
  auto certificate_page = [&] {
    return tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos && !tab->State().IsLoading() &&
           tab->State().PageTitle() == Loc::T("Certificat non valide");
  };

  for (bool https_only : {false, true}) {
    SCOPED_TRACE(https_only ? "HTTPS-only" : "plain allowed");
    Settings::Privacy().HttpsOnly = https_only;
    server_.Tunnel("turn.example", good.Port());
    Type(url);
    WaitLoaded(tab, url);
    server_.Tunnel("turn.example", bad.Port());
    for (int reload = 1; reload <= 3; ++reload) {
      SCOPED_TRACE("reload " + std::to_string(reload));
      told_starts_ = starts_;
      tab->Reload();
      ASSERT_TRUE(WaitUntil([&] { return starts_ > told_starts_; }));
      ASSERT_TRUE(WaitUntil([&] {
        return (certificate_page() && !tab->Navigation().ErrorFor().empty()) ||
               tab->State().PageURL().find("www.") != std::string::npos;
      })) << tab->State().PageURL();
      EXPECT_EQ(tab->Navigation().ErrorFor(), url);
      EXPECT_EQ(tab->Navigation().WwwTried(), "");
      EXPECT_TRUE(certificate_page()) << tab->State().PageURL();
    }
  }

  const std::filesystem::path learnt = Settings::DataFolder() / "sites-www.txt";
  EXPECT_FALSE(std::filesystem::exists(learnt)) << testsupport::ReadText(learnt);

  // The engine's two reports, the refused certificate and the failed load, in either order.
  testsupport::TestCA ca;
  std::optional<platform::CertificateInfo> cert = platform::CertificateFromDer(
      ca.Issue({.common_name = "turn.example", .not_before = 0, .not_after = 4102444800, .self_signed = true}));
  ASSERT_TRUE(cert);
  cert->faults = platform::kUnknownIssuer;
  Settings::Privacy().HttpsOnly = false;
  for (bool report_first : {true, false}) {
    SCOPED_TRACE(report_first ? "certificate told first" : "failure told first");
    Settings::WwwOnlyAdd("turn.example");  // as an earlier run may have learnt it
    told_starts_ = starts_;
    tab->LoadURL(url);
    ASSERT_TRUE(WaitUntil([&] { return starts_ > told_starts_; }));
    if (report_first) tab->Event_TlsFailure(url, *cert);
    tab->Navigation().Failed(url);
    if (!report_first) tab->Event_TlsFailure(url, *cert);
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      return certificate_page();
    })) << tab->State().PageURL();
    EXPECT_EQ(tab->Navigation().ErrorFor(), url);
    EXPECT_EQ(tab->Navigation().WwwTried(), "");
    EXPECT_FALSE(Settings::WwwOnlyHas("turn.example"));
  }
  for (const Request& r : www.Requests()) EXPECT_FALSE(FromWebView(r)) << "the www. form's page is never loaded";
  EXPECT_TRUE(!std::filesystem::exists(learnt) || testsupport::ReadText(learnt).find("turn.example") == std::string::npos);
  platform::http_session::TrustCertificate("");
}

}  // namespace

namespace {

// A plain page, loaded as asked or as the plain fallback of a guessed https
// that failed, that titles itself with an address-change message for the
// https form of its own address: the address, the padlock and the site card
// stay those of the plain page the engine loaded.
TEST_F(NavigationTest, APlainPageTitlingItselfWithAnHttpsAddressKeepsItsPlainAddressAndOpenPadlock) {
  PointHostsAt(server_.URL(""));
  server_.Route("/", [&](const Request& r) {
    const std::string host = r.headers.at("host");
    if (host != "plain.example" && host != "fallback.example") return Page(host);
    return Response{.body = "<!doctype html><meta charset='utf-8'><title>" + host + "</title><script>"
                            "addEventListener('load', function() {"
                            " document.title = '\u00a7DORV\u00a7urlchange|https://" + host + "/connexion';"
                            " setTimeout(function() { document.title = 'claimed'; }, 0); });</script>"};
  });
  BrowserTab* tab = Open();
  WaitForProxy(tab);

  for (const char* typed : {"http://plain.example/", "fallback.example"}) {
    const std::string plain = std::string("http://") + (typed[0] == 'h' ? "plain" : "fallback") + ".example/";
    Type(typed);
    if (typed[0] != 'h') {
      // The guessed https of the bare name fails, then its www. form.
      FailOnceBegun(tab, "https://fallback.example/");
      FailOnceBegun(tab, "https://www.fallback.example/");
    }
    WaitLoaded(tab, plain);
    ASSERT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "claimed"; })) << tab->State().PageTitle();
    EXPECT_EQ(tab->State().PageURL(), plain);
    EXPECT_EQ(tab->Web().URL(), plain);
    EXPECT_EQ(MainWindowProbe::Address(*window_).Text().rfind("https", 0), std::string::npos)
        << MainWindowProbe::Address(*window_).Text();
    EXPECT_EQ(MainWindowProbe::Address(*window_).SecurityState(), 2) << "the padlock stays open";

    window_->HandleMenu("siteinfo");
    SiteInfoWindow* card = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(10);
      for (platform::Window* w : platform::OpenWindows())
        if (auto* c = dynamic_cast<SiteInfoWindow*>(w)) card = c;
      return card && !card->Info().Loading && !card->Info().Rows.empty();
    }));
    EXPECT_EQ(card->Info().PageURL, plain);
    EXPECT_EQ(card->Info().Title(), Loc::T("Connexion non sécurisée"));
    EXPECT_EQ(card->Info().Rows[0].value, Loc::T("Non chiffrée (http://)"));
    card->Close();
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      for (platform::Window* w : platform::OpenWindows())
        if (dynamic_cast<SiteInfoWindow*>(w)) return false;
      return true;
    }));
  }
  for (const Request& r : server_.Requests()) EXPECT_NE(r.path, "/connexion");
}

}  // namespace

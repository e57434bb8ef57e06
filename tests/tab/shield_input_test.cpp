// The shield in real windows, with real clicks, on made-up hosts that the
// test's own server answers: listed hosts stay out of pages and count in the
// tracker log, pop-ups need the user's click and what a page says never
// counts, address changes without a load reach the window, page-made files
// are saved, private windows leave no trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/own_page.h"
#include "core/script_literal.h"
#include "core/settings.h"
#include "core/settings_downloads.h"
#include "core/settings_language.h"
#include "core/settings_privacy.h"
#include "downloads/download_manager.h"
#include "platform/files.h"
#include "platform/pointer_input.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "privacy/privacy_log.h"
#include "siteperms_ui/site_info_window.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "window/input_window_fixture.h"

namespace {

using testsupport::Request;
using testsupport::Response;

constexpr const char* kShop = "http://shop.test/";

class ShieldInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Privacy().BlockAds = true;
    Settings::Downloads().AskWhereToSave = false;
    Settings::Downloads().ShowDownloadsOnStart = false;
    Settings::Downloads().DownloadFolderPath.clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    DownloadManager::Items().clear();
    PrivacyLog::testing::Reset();
    platform::WebContext::Shared().UseProxy(server_.URL(""));
    server_.Route("/frame", Page("shop", "<iframe src='http://ads.doubleclick.net/ad'></iframe>"
                                        "<iframe src='http://news.test/ok'></iframe>"));
    server_.Route("/ok", Page("ok", ""));
    server_.Route("/ad", Page("ad", ""));
    server_.Route("/pop", Page("shop", "<style>button,p{display:block;width:300px;height:60px;margin:10px}</style>"
                                       "<button id=open onclick=\"window.open('http://news.test/ok')\">open</button>"
                                       "<p id=two onclick=\"window.open('http://x.test/1');"
                                       "window.open('http://y.test/2')\">two</p>"
                                       "<script>window.open('http://news.test/auto')</script>"));
    server_.Route("/blob", Page("shop", "<a id=made download='notes.txt' style='display:block;height:60px'>m</a>"
                                        "<script>document.getElementById('made').href = URL.createObjectURL("
                                        "new Blob(['made here'], {type: 'text/plain'}));</script>"));
  }
  void TearDown() override {
    InputWindowFixture::TearDown();
    DownloadManager::Items().clear();
    PrivacyLog::testing::Reset();
  }

  static Response Page(const std::string& title, const std::string& body) {
    return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" +
                    body + "</body></html>"};
  }

  // Requests the server saw for a host.
  std::size_t RequestsTo(const std::string& host) const {
    const auto all = server_.Requests();
    return std::count_if(all.begin(), all.end(), [&](const Request& r) {
      auto h = r.headers.find("host");
      return h != r.headers.end() && h->second.find(host) != std::string::npos;
    });
  }

  void WaitLoaded(BrowserTab* tab, const std::string& url) {
    ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == url && !tab->State().IsLoading() && tab->State().Progress() == 100; }))
        << "still at " << tab->State().PageURL();
  }

  // A window in front whose current tab shows the shop's page at path.
  BrowserTab* OpenShop(const std::string& path) {
    window_ = OpenAt({"a"}, {80, 80, 1000, 700});
    window_->Present();
    EXPECT_TRUE(WaitUntil([] { return platform::AnyWindowActive(); }));
    BrowserTab* tab = window_->CurrentTab();
    tab->LoadURL(kShop + path);
    WaitLoaded(tab, kShop + path);
    return tab;
  }


  std::string LogText() const {
    const auto file = Settings::DataFolder() / "privacy-log.txt";
    Settings::FlushDataFileWrites();  // saves are written off the loop
    return platform::files::Exists(file) ? testsupport::ReadText(file) : "(none)";
  }
  // The lines of the tab's log that name what.
  int LogLines(const std::string& what) const {
    const auto file = Settings::DataFolder() / "journal-telechargements.txt";
    const std::string log = platform::files::Exists(file) ? testsupport::ReadText(file) : "";
    int n = 0;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  }
  static std::string LogLine(int count) {
    return std::to_string(PrivacyLog::DayNumber()) + "\tshop.test\t" + std::to_string(count) + "\n";
  }

  MainWindow* window_ = nullptr;
};

TEST_F(ShieldInputTest, AListedHostsFrameStaysOutAndCountsOnceWhileTheTypedHostLoads) {
  BrowserTab* tab = OpenShop("frame");
  ASSERT_TRUE(tab);
  ASSERT_TRUE(WaitUntil([&] { return RequestsTo("news.test") == 1; }));  // the other frame loads
  ASSERT_TRUE(WaitUntil([&] { return LogText() == LogLine(1); }));
  EXPECT_EQ(RequestsTo("doubleclick"), 0u);
  EXPECT_EQ(PrivacyLog::WeekFor("shop.test"), 1);

  // Typed by the user, the listed host loads.
  window_->NavigateTo("http://ads.doubleclick.net/ad");
  WaitLoaded(tab, "http://ads.doubleclick.net/ad");
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageTitle() == "ad"; }));
  // The page itself once (its icon, or a secure try first, may come beside it under load).
  const auto requests = server_.Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const Request& r) {
              auto h = r.headers.find("host");
              return r.method == "GET" && r.path == "/ad" && h != r.headers.end() &&
                     h->second.find("doubleclick") != std::string::npos;
            }),
            1);
  EXPECT_EQ(PrivacyLog::WeekFor(""), 1);
}

// The page's script refuses what the page opens by itself and says so in the
// tab's log; what it says never counts as a block, since the page could say it too.
TEST_F(ShieldInputTest, APopUpNeedsTheUsersClickAndNothingThePageSaysCountsAsABlock) {
  Settings::DownloadLog = true;
  BrowserTab* tab = OpenShop("pop");
  ASSERT_TRUE(tab);
  // The page's own window.open while it loads: refused.
  ASSERT_TRUE(WaitUntil([&] { return LogLines("news.test/auto") == 1; }));
  EXPECT_EQ(window_->Tabs().Count(), 1);

  ASSERT_TRUE(ClickElement(tab->Web(), "#open"));
  ASSERT_TRUE(WaitUntil([&] { return window_->Tabs().Count() == 2; }));
  BrowserTab* opened = window_->Tabs().Last();
  WaitLoaded(opened, "http://news.test/ok");

  window_->SelectTab(0);
  ASSERT_TRUE(WaitUntil([&] { return window_->CurrentTab() == tab && testinput::OnScreen(tab->Web()); }));
  // Two refusals in one click on plain text.
  ASSERT_TRUE(ClickElement(tab->Web(), "#two"));
  ASSERT_TRUE(WaitUntil([&] { return LogLines("x.test/1") == 1 && LogLines("y.test/2") == 1; }));
  EXPECT_EQ(window_->Tabs().Count(), 2);
  EXPECT_EQ(RequestsTo("x.test") + RequestsTo("y.test"), 0u);
  // The page's title was never touched.
  EXPECT_EQ(RunScriptText(tab->Web(), "document.title"), "shop");
  EXPECT_EQ(tab->State().PageTitle(), "shop");

  // A page posting to the shield's channel, or titling itself as its signal.
  RunScriptText(tab->Web(),
                "for (var i = 0; i < 200; i++) window.webkit.messageHandlers.dorvShield.postMessage("
                "'blocked|https://fake.test/'); document.title = '\u00a7DORV\u00a7blocked|https://fake.test/'; 1");
  ASSERT_TRUE(WaitUntil([&] { return LogLines("fake.test") == 201; }));
  EXPECT_EQ(PrivacyLog::WeekFor(""), 0);
}

// However often a page asks by itself, a refusal counts once per input of the
// user (or lack of one); what the page says it blocked never counts.
TEST_F(ShieldInputTest, WhatAPageAsksForOverAndOverCountsOncePerInput) {
  Settings::DownloadLog = true;
  server_.Route("/flood",
                Page("shop", "<button id=f style='display:block;width:300px;height:60px' onclick=\"for (var i = 0;"
                             " i < 1000; i++) window.open('http://news.test/p' + i)\">f</button><script>"
                             "for (var i = 0; i < 100; i++) { var f = document.createElement('iframe');"
                             " f.src = 'http://files.test/f' + i + '.zip'; document.body.appendChild(f);"
                             " var g = document.createElement('iframe');"
                             " g.src = 'http://vovazur.ido/blocked?u=http://x.test/b' + i; document.body.appendChild(g); }"
                             "</script>"));
  BrowserTab* tab = OpenShop("flood");
  ASSERT_TRUE(tab);
  // A hundred files asked for with no input at all, and a hundred blocks the page claims.
  ASSERT_TRUE(WaitUntil([&] { return LogLines("files.test/f99.zip") == 1 && LogLines("x.test/b99") == 1; }));
  EXPECT_EQ(PrivacyLog::WeekFor("shop.test"), 1);  // counted as each was refused
  EXPECT_EQ(RequestsTo("files.test"), 0u);

  // One click, a thousand windows: the first opens, the rest count once.
  ASSERT_TRUE(ClickElement(tab->Web(), "#f"));
  ASSERT_TRUE(WaitUntil([&] { return LogLines("news.test/p999") == 1; }));
  EXPECT_EQ(window_->Tabs().Count(), 2);
  EXPECT_EQ(PrivacyLog::WeekFor("shop.test"), 2);
  EXPECT_TRUE(WaitUntil([&] { return LogText() == LogLine(2); })) << LogText();
  EXPECT_EQ(tab->BlockedURLs().size(), 20u);
}

// A tab that a page opens is a web page's tab: never a script, data, a file
// or a page of the browser's own, which would pass for the browser's.
TEST_F(ShieldInputTest, APageOpensOnlyWebPagesAndEmptyPagesInNewTabs) {
  Settings::DownloadLog = true;
  struct Case {
    std::string url;
    bool opens;
    std::string shown;  // the new tab's address field
  };
  const std::vector<Case> cases = {
      {"javascript:document.write('<title>Nouvel onglet</title>')", false, ""},
      {"data:text/html,<title>Page du navigateur</title>", false, ""},
      {"file:///etc/hostname", false, ""},
      {OwnPage::FileURL("rezuvid_newtab.html"), false, ""},
      {"about:blank", true, "about:blank"},
      {"http://news.test/ok", true, "http://news.test/ok"},
  };
  std::string body = "<style>button{display:block;width:300px;height:40px;margin:6px}</style><script>var urls = [";
  for (const Case& c : cases) body += Js::BreaksEscapedInPage(c.url) + ",";
  body += "];</script>";
  for (std::size_t i = 0; i < cases.size(); ++i)
    body += "<button id=b" + std::to_string(i) + " onclick='window.open(urls[" + std::to_string(i) + "])'>" +
            std::to_string(i) + "</button>";
  server_.Route("/opens", Page("shop", body));
  BrowserTab* tab = OpenShop("opens");
  ASSERT_TRUE(tab);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.url);
    ASSERT_TRUE(ClickElement(tab->Web(), "#b" + std::to_string(i)));
    // The request reached the tab: it is in the log whatever comes of it.
    ASSERT_TRUE(WaitUntil([&] { return LogLines("demandée : " + DownloadManager::ShortURL(c.url)) == 1; }));
    if (!c.opens) {
      platform::DrainPendingEvents();
      EXPECT_EQ(window_->Tabs().Count(), 1);
      continue;
    }
    ASSERT_TRUE(WaitUntil([&] { return window_->Tabs().Count() == 2; }));
    ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Address(*window_).Text() == c.shown; }))
        << MainWindowProbe::Address(*window_).Text();
    window_->CloseTab(1);
    ASSERT_TRUE(WaitUntil([&] { return window_->CurrentTab() == tab && testinput::OnScreen(tab->Web()); }));
  }
  EXPECT_EQ(window_->Tabs().Count(), 1);
}

// A blank page that a page opens has no site of its own: its tooltip and card
// name the site that opened it, never the browser's own page.
TEST_F(ShieldInputTest, AnEmptyPageThatAPageOpensNamesTheSiteThatOpenedIt) {
  server_.Route("/blank", Page("shop", "<button id=open style='display:block;width:300px;height:40px' "
                                       "onclick=\"window.open('')\">open</button>"));
  BrowserTab* tab = OpenShop("blank");
  ASSERT_TRUE(tab);
  const std::pair<std::string, std::string> cases[] = {{"fr", "Ouverte par shop.test"}, {"en", "Opened by shop.test"}};
  for (const auto& [language, named] : cases) {
    SCOPED_TRACE(language);
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = language;
    ASSERT_TRUE(ClickElement(tab->Web(), "#open"));
    ASSERT_TRUE(WaitUntil([&] { return window_->Tabs().Count() == 2; }));
    platform::Canvas& icon = MainWindowProbe::Controls(*window_).SecurityIcon;
    EXPECT_TRUE(WaitUntil([&] {
      return MainWindowProbe::Address(*window_).Text() == "about:blank" && icon.Tooltip() == named;
    })) << MainWindowProbe::Address(*window_).Text() << " / " << icon.Tooltip();

    window_->HandleMenu("siteinfo");
    SiteInfoWindow* card = nullptr;
    for (platform::Window* window : platform::OpenWindows())
      if (auto* found = dynamic_cast<SiteInfoWindow*>(window)) card = found;
    ASSERT_NE(card, nullptr) << "the blank page has a card";
    EXPECT_EQ(card->Info().Title(), named);
    EXPECT_EQ(card->Info().Host, "about:blank");
    card->Close();

    window_->CloseTab(1);
    ASSERT_TRUE(WaitUntil([&] { return window_->CurrentTab() == tab && testinput::OnScreen(tab->Web()); }));
  }
  Loc::testing::Reset();
}

TEST_F(ShieldInputTest, AnAddressChangeWithoutALoadMovesTheFieldAndHistory) {
  BrowserTab* tab = OpenShop("ok");
  ASSERT_TRUE(tab);
  RunScriptText(tab->Web(), "history.pushState({}, '', '/step2'); 1");
  const std::string step = std::string(kShop) + "step2";
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == step && MainWindowProbe::Address(*window_).Text() == step; }));
  ASSERT_FALSE(Settings::History().URLs().empty());
  EXPECT_EQ(Settings::History().URLs().front(), step);

  RunScriptText(tab->Web(), "location.hash = 'b'; 1");
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == step + "#b"; }));
  EXPECT_EQ(server_.RequestCount("/step2"), 0u);  // no load at all
  EXPECT_EQ(std::count(Settings::History().URLs().begin(), Settings::History().URLs().end(), step), 1);

  // A real load of another page of the site is one visit, not two.
  tab->LoadURL(std::string(kShop) + "frame");
  WaitLoaded(tab, std::string(kShop) + "frame");
  EXPECT_EQ(std::count(Settings::History().URLs().begin(), Settings::History().URLs().end(), std::string(kShop) + "frame"), 1);
}

TEST_F(ShieldInputTest, AClickedLinkToAFileThePageMadeSavesIt) {
  Settings::DownloadLog = true;
  BrowserTab* tab = OpenShop("blob");
  ASSERT_TRUE(tab);
  ASSERT_TRUE(ClickElement(tab->Web(), "#made"));
  const auto file = home_.Home() / "Downloads" / "notes.txt";
  ASSERT_TRUE(WaitUntil([&] { return platform::files::Exists(file) && testsupport::ReadText(file) == "made here"; }));
  // Picked up from the page by the shield, not saved by the web view.
  const std::string log = testsupport::ReadText(Settings::DataFolder() / "journal-telechargements.txt");
  EXPECT_NE(log.find("signalé prêt"), std::string::npos) << log;
  EXPECT_EQ(PrivacyLog::WeekFor(""), 0);
}

TEST_F(ShieldInputTest, APrivateWindowLeavesTheTrackerLogUntouched) {
  MainWindow* hidden = MainWindow::Open(testsupport::TestProfile(), {.is_private = true});
  ASSERT_TRUE(hidden->PrivateWindow());
  BrowserTab* tab = hidden->CurrentTab();
  tab->Web().Context().UseProxy(server_.URL(""));
  tab->LoadURL(std::string(kShop) + "pop");
  WaitLoaded(tab, std::string(kShop) + "pop");
  tab->LoadURL(std::string(kShop) + "frame");
  WaitLoaded(tab, std::string(kShop) + "frame");
  ASSERT_TRUE(WaitUntil([&] { return RequestsTo("news.test") == 1; }));
  EXPECT_EQ(RequestsTo("doubleclick"), 0u);

  // The same page in an ordinary window counts, and only that.
  BrowserTab* plain = OpenShop("frame");
  ASSERT_TRUE(plain);
  ASSERT_TRUE(WaitUntil([&] { return LogText() == LogLine(1); }));
  EXPECT_EQ(PrivacyLog::WeekFor(""), 1);
}

}  // namespace

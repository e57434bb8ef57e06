// The site data window over the program's lasting web data: made-up sites on
// the test's server keep cookies and local storage from ordinary tabs, the
// window lists them, filters them by name and removes one or all of them;
// what private windows keep is never listed and goes with them.
#include "core/script_literal.h"
#include "core/settings_look.h"
#include "privacy_ui/site_data_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "privacy/site_data.h"
#include "privacy_ui/site_data_page.h"
#include "support/page_contrast.h"
#include "support/window_watch.h"
#include "window/main_window_fixture.h"

namespace {

using testsupport::Request;
using testsupport::Response;

class SiteDataWindowTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Look().ShowFavBar = false;
    // The site keeps a cookie named after its host and an entry of local storage.
    server_.Route("/set", [](const Request& r) {
      const std::string host = r.headers.contains("host") ? r.headers.at("host") : "";
      return Response{.body = "<!doctype html><title>set</title><script>localStorage.setItem('k','v')</script>",
                      .headers = {{"Set-Cookie", "who=" + host + "; Path=/; Max-Age=3600"}}};
    });
    server_.Route("/show", Response{.body = "<!doctype html><script>document.title=document.cookie||'none'</script>"});
    platform::WebContext::Shared().UseProxy(server_.URL(""));
  }

  void TearDown() override {
    platform::SetAppLook(platform::AppLook::Light);
    if (SiteDataPage::Current) SiteDataPage::Current->Close();
    platform::dialogs::testing::SetAskHook(nullptr);
    MainWindowFixture::TearDown();
  }

  // The title a tab shows once it has loaded url.
  std::string Visit(MainWindow* window, const std::string& url) {
    window->NewTab(url);
    EXPECT_TRUE(WaitUntil([&] {
      BrowserTab* tab = window->CurrentTab();
      return tab && tab->State().PageURL() == url && !tab->State().IsLoading() && !tab->State().PageTitle().empty();
    })) << url;
    return window->CurrentTab() ? window->CurrentTab()->State().PageTitle() : "";
  }

  // A main window whose tabs left data of two sites.
  MainWindow* OpenWithTwoSites() {
    MainWindow* window = Open();
    EXPECT_EQ(Visit(window, "http://alpha.test/set"), "set");
    EXPECT_EQ(Visit(window, "http://bravo.test/set"), "set");
    return window;
  }
  // Each site's cookie as a fresh page of it reads it back ("none" when gone).
  std::string Cookies(MainWindow* window) {
    return Visit(window, "http://alpha.test/show") + " " + Visit(window, "http://bravo.test/show");
  }

  SiteDataWindow* OpenSiteData() {
    SiteDataPage::Show();
    SiteDataWindow* window = SiteDataPage::Current;
    EXPECT_NE(window, nullptr);
    clock_.Advance(1);
    return window;
  }
  std::string Js(SiteDataWindow* window, const std::string& script) { return RunScriptText(*window->View(), script); }
  // The made-up sites the list shows, sorted, joined by "|" (the program's own
  // pages may keep a record of their own beside them).
  std::string Sites(SiteDataWindow* window) {
    return Js(window,
              "[].map.call(document.querySelectorAll('.nm'),function(e){return e.textContent})"
              ".filter(function(n){return /\\.test$/.test(n)}).sort().join('|')");
  }
  // The row showing that name, as script.
  static std::string Row(const std::string& name) {
    return "[].filter.call(document.querySelectorAll('.row'),function(r){return r.querySelector('.nm').textContent==" +
           Js::BreaksEscapedInPage(name) + "})[0]";
  }
  std::string Count(SiteDataWindow* window) { return Js(window, "document.getElementById('cnt').textContent"); }
  // The count as the page gives it for the list it holds.
  std::string CountOfRows(SiteDataWindow* window) {
    const int n = std::stoi(Js(window, "D.length"));
    return std::to_string(n) + (n > 1 ? " sites" : " site");
  }
  // The first list has reached the page.
  bool Listed(SiteDataWindow* window) {
    return WaitUntil([&] { return Js(window, "typeof D=='object'&&D!==null") == "true"; });
  }
  ::testing::AssertionResult Shows(SiteDataWindow* window, const std::string& sites) {
    std::string shown;
    if (WaitUntil([&] {
          clock_.Advance(1);
          return (shown = Sites(window)) == sites;
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the list shows \"" << shown << "\": " << Js(window, "JSON.stringify(D)");
  }
};

TEST_F(SiteDataWindowTest, TheWindowListsTheSitesWithTheirKindsFiltersByNameAndRemovesOne) {
  MainWindow* window = OpenWithTwoSites();

  SiteDataWindow* data = OpenSiteData();
  ASSERT_TRUE(Shows(data, "alpha.test|bravo.test"));
  for (const char* site : {"alpha.test", "bravo.test"}) {
    const std::string kinds = Js(data, Row(site) + ".querySelector('.kd').textContent");
    EXPECT_NE(kinds.find("Cookies"), std::string::npos) << kinds;
    EXPECT_NE(kinds.find("Stockage local"), std::string::npos) << kinds;
  }
  EXPECT_EQ(Js(data, Row("alpha.test") + ".querySelector('.ic').textContent"), "A");
  EXPECT_EQ(Count(data), CountOfRows(data));
  EXPECT_NE(Count(data).find(" sites"), std::string::npos);
  EXPECT_EQ(Js(data, "document.getElementById('all').disabled"), "false");

  // The search looks at names only, ignoring letter case and outer blanks.
  const auto search = [&](const std::string& text) {
    Js(data, "var f=document.getElementById('q');f.value=" + Js::BreaksEscapedInPage(text) +
                 ";f.dispatchEvent(new Event('input'));1");
  };
  const std::string all = Count(data);
  search("  ALP ");
  EXPECT_EQ(Js(data, "document.querySelectorAll('.row').length"), "1");
  EXPECT_EQ(Sites(data), "alpha.test");
  search("stockage");
  EXPECT_EQ(Js(data, "document.querySelectorAll('.row').length"), "0");
  EXPECT_EQ(Js(data, "document.querySelector('.none').textContent"), "Aucun site ne correspond.");
  EXPECT_EQ(Count(data), all);
  search("");
  EXPECT_EQ(Sites(data), "alpha.test|bravo.test");

  // "Supprimer" on alpha's row dims it; its data goes, bravo's stays.
  Js(data, Row("alpha.test") + ".querySelector('.del').click();1");
  EXPECT_EQ(Js(data, Row("alpha.test") + ".classList.contains('gone')"), "true");
  // Loaded a moment ago, alpha may have its disk cache written after the removal: the late pass
  // takes it away and lists again. The clock keeps to real time: the writes are the engine's.
  ASSERT_TRUE(WaitUntil([&] {
    clock_.CatchUp();
    return Sites(data) == "bravo.test";
  })) << Js(data, "JSON.stringify(D)");
  EXPECT_EQ(Count(data), CountOfRows(data));
  EXPECT_EQ(Cookies(window), "none who=bravo.test");
}

TEST_F(SiteDataWindowTest, TheListReadsInEitherLook) {
  OpenWithTwoSites();
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
    SiteDataWindow* data = OpenSiteData();
    ASSERT_TRUE(Shows(data, "alpha.test|bravo.test"));
    ASSERT_TRUE(WaitUntil([&] {
      return Js(data, "matchMedia('(prefers-color-scheme: dark)').matches") == (dark ? "true" : "false");
    }));
    // The rows rise in as each list comes: measured once they all stand.
    std::string lines;
    EXPECT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      if (Js(data, testsupport::PageSettledScript()) != "true") return false;
      lines = Js(data, testsupport::PageContrastScript());
      return testsupport::PageTexts(lines).size() >= 5;
    }));
    testsupport::ExpectPageTextsRead(lines, 5u);
    data->Close();
    clock_.Advance(10);
  }
}

TEST_F(SiteDataWindowTest, ARowOfAnOlderListRemovesNothing) {
  MainWindow* window = OpenWithTwoSites();
  SiteDataWindow* data = OpenSiteData();
  ASSERT_TRUE(Shows(data, "alpha.test|bravo.test"));
  // Alpha's index with bravo's name, as a page drawn before the list shifted sends it.
  Js(data, Row("alpha.test") + ".className+=' gone';1");
  Js(data, "var a=D.filter(function(e){return e.n=='alpha.test'})[0];cmd('del',{i:a.i,n:'bravo.test'});1");
  // Listed again: the dimmed row is drawn anew, both sites still there.
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return Js(data, "document.querySelectorAll('.row.gone').length") == "0";
  }));
  EXPECT_EQ(Sites(data), "alpha.test|bravo.test");
  EXPECT_EQ(Cookies(window), "who=alpha.test who=bravo.test");
}

TEST_F(SiteDataWindowTest, RemovingEverythingAsksFirstAndThenEmptiesTheListAndTheProgramsOwnCookies) {
  MainWindow* window = OpenWithTwoSites();
  // A probe of the program's own received a cookie too.
  platform::http_session::ClearAllCookies();
  server_.Route("/probe", Response{.headers = {{"Set-Cookie", "probe=1; Path=/"}}});
  bool probed = false;
  auto probe = platform::HttpConnection::Start({.url = server_.URL("/probe")},
                                               {.on_complete = [&](const platform::HttpResult&) { probed = true; }});
  ASSERT_TRUE(WaitUntil([&] { return probed; }));
  ASSERT_EQ(platform::http_session::CookieCount(), 1u);

  SiteDataWindow* data = OpenSiteData();
  ASSERT_TRUE(Shows(data, "alpha.test|bravo.test"));
  std::vector<platform::dialogs::Question> asked;
  int answer = 1;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    asked.push_back(q);
    return answer;
  });
  Js(data, "document.getElementById('all').click();1");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return asked.size() == 1;
  }));
  EXPECT_EQ(asked[0].message, "Supprimer les données de tous les sites ?");
  EXPECT_EQ(asked[0].explanation,
            "Cookies, stockage local et cache seront effacés : vous serez déconnecté des sites.");
  EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{"Supprimer", "Annuler"}));
  // Cancelled: everything stays.
  Settle();
  EXPECT_EQ(Sites(data), "alpha.test|bravo.test");
  EXPECT_EQ(platform::http_session::CookieCount(), 1u);

  answer = 0;
  Js(data, "var lists=0,shown=dorvSetData;dorvSetData=function(d){lists++;shown(d)};1");
  Js(data, "document.getElementById('all').click();1");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return asked.size() == 2;
  }));
  ASSERT_TRUE(Shows(data, ""));
  EXPECT_EQ(platform::http_session::CookieCount(), 0u);
  // The two sites loaded a moment ago: the engine writes their disk cache
  // after the removal. Once it has gone too, the window lists nothing when
  // opened again. The clock keeps to real time: the writes are the engine's.
  ASSERT_TRUE(WaitUntil([&] {
    clock_.CatchUp();
    return !SiteData::testing::LatePending() && Js(data, "lists") == "2";
  }));
  data->Close();
  data = OpenSiteData();
  ASSERT_TRUE(Listed(data));
  EXPECT_EQ(Sites(data), "") << Js(data, "JSON.stringify(D)");
  EXPECT_EQ(Cookies(window), "none none");
}

// The program ends (Ctrl+Q at once, or a kill) before the late pass: the
// engine's late writes bring the removed sites' cached pages back to the
// disk, and the next start removes them before its first page.
TEST_F(SiteDataWindowTest, SitesRemovedJustBeforeTheProgramEndsAreNotListedAfterTheNextStart) {
  MainWindow* window = OpenWithTwoSites();
  SiteDataWindow* data = OpenSiteData();
  ASSERT_TRUE(Shows(data, "alpha.test|bravo.test"));
  platform::dialogs::testing::SetAskHook([](const platform::dialogs::Question&) { return 0; });
  Js(data, "document.getElementById('all').click();1");
  ASSERT_TRUE(Shows(data, ""));
  data->Close();

  // What the engine keeps on disk, as the next start would find it.
  const auto cached = [] {
    std::optional<std::string> sites;
    platform::WebContext::Shared().FetchData([&](std::optional<std::vector<platform::WebDataRecord>> records) {
      std::vector<std::string> names;
      for (const platform::WebDataRecord& r : records.value_or(std::vector<platform::WebDataRecord>{}))
        if (r.name.ends_with(".test") && r.Has(platform::WebDataType::DiskCache)) names.push_back(r.name);
      std::sort(names.begin(), names.end());
      std::string text;
      for (const std::string& n : names) text += (text.empty() ? "" : "|") + n;
      sites = text;
    });
    EXPECT_TRUE(WaitUntil([&] { return sites.has_value(); }));
    return sites.value_or("?");
  };
  // A page of a removed site loaded just around the removal: the engine writes its disk cache a
  // moment after, the removal done. Loaded after it here, so that its write surely comes after; a
  // page that keeps nothing else.
  Visit(window, "http://bravo.test/show?late");
  std::string left;
  ASSERT_TRUE(WaitUntil([&] { return (left = cached()).ends_with("bravo.test"); })) << left;
  ASSERT_TRUE(SiteData::testing::LatePending());
  SiteData::testing::Reset();
  window->RequestClose();
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(16);
    return !Alive(window);
  }));

  bool started = false;
  SiteData::SettleOwed([&] { started = true; });
  ASSERT_TRUE(WaitUntil([&] { return started; }));
  EXPECT_EQ(cached(), "");
  data = OpenSiteData();
  ASSERT_TRUE(Listed(data));
  EXPECT_EQ(Sites(data), "") << Js(data, "JSON.stringify(D)");
}

TEST_F(SiteDataWindowTest, WhatAPrivateWindowKeepsIsNeverListedAndGoesWithTheWindow) {
  MainWindow* window = Open();
  ASSERT_EQ(Visit(window, "http://alpha.test/set"), "set");
  MainWindow* secret = OpenWith({.is_private = true});
  ASSERT_TRUE(secret->PrivateWindow());
  ASSERT_NE(secret->CurrentTab(), nullptr);
  secret->CurrentTab()->Web().Context().UseProxy(server_.URL(""));
  ASSERT_EQ(Visit(secret, "http://charlie.test/set"), "set");
  ASSERT_EQ(Visit(secret, "http://charlie.test/show"), "who=charlie.test");

  SiteDataWindow* data = OpenSiteData();
  ASSERT_TRUE(Shows(data, "alpha.test"));
  data->Close();

  secret->RequestClose();
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(16);  // its closing veil
    return !Alive(secret);
  }));
  MainWindow* next = OpenWith({.is_private = true});
  ASSERT_TRUE(next->PrivateWindow());
  ASSERT_NE(next->CurrentTab(), nullptr);
  next->CurrentTab()->Web().Context().UseProxy(server_.URL(""));
  EXPECT_EQ(Visit(next, "http://charlie.test/show"), "none");
  // The ordinary window never saw it either.
  EXPECT_EQ(Visit(window, "http://charlie.test/show"), "none");
}

TEST_F(SiteDataWindowTest, OneWindowAtATimeAndLateAnswersChangeNothing) {
  SiteDataWindow* data = OpenSiteData();
  const testsupport::WindowWatch watch(data);
  ASSERT_TRUE(Listed(data));
  SiteDataPage::Show();
  EXPECT_EQ(SiteDataPage::Current, data);
  // A listing still on its way when the window closes is dropped.
  SiteData::Fetch();
  Js(data, "cmd('close',{});1");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return watch.Closed();
  }));
  EXPECT_EQ(SiteDataPage::Current, nullptr);
  Settle(300);
  EXPECT_TRUE(watch.Gone());
}

TEST_F(SiteDataWindowTest, ThePageDrawsAnEmptyListOddNamesAndItsCountAsText) {
  SiteDataWindow* data = OpenSiteData();
  ASSERT_TRUE(Listed(data));
  data->ShowData("[]", "");
  ASSERT_TRUE(WaitUntil([&] { return Count(data) == "0 site"; }));
  EXPECT_EQ(Js(data, "document.querySelector('.none').textContent"), "Aucun site n’a enregistré de données.");
  EXPECT_EQ(Js(data, "document.getElementById('all').disabled"), "true");

  data->ShowData("[{i:0,n:'x<b>&\\'y',k:'Cookies'},{i:1,n:'',k:''}]", "");
  ASSERT_TRUE(WaitUntil([&] { return Count(data) == "2 sites"; }));
  EXPECT_EQ(Js(data, "document.querySelectorAll('.nm')[0].textContent"), "x<b>&'y");
  EXPECT_EQ(Js(data, "document.querySelectorAll('b').length"), "0");
  EXPECT_EQ(Js(data, "[].map.call(document.querySelectorAll('.ic'),function(e){return e.textContent}).join()"),
            "X,?");
  data->ShowData("[{i:0,n:'one.test',k:''}]", "");
  ASSERT_TRUE(WaitUntil([&] { return Count(data) == "1 site"; }));

  // A message in place of the list: the count and buttons keep their state.
  data->ShowData("[]", "Les données des sites ne sont pas accessibles sur cet ordinateur.");
  ASSERT_TRUE(WaitUntil([&] {
    return Js(data, "document.querySelector('.none')&&document.querySelector('.none').textContent") ==
           "Les données des sites ne sont pas accessibles sur cet ordinateur.";
  }));
  EXPECT_EQ(Count(data), "1 site");
}

}  // namespace

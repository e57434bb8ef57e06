// The tab overview and tab search pages as WebKit runs them: what they draw
// from their data, what the user's clicks and keys send back, and their data
// hooks. The pages are written as the program writes them and shown in a
// plain web view that records the page commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/script_literal.h"
#include "core/settings_language.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "support/page_view.h"
#include "support/stand_in_tab_window.h"
#include "tab/page_signals.h"
#include "tabs/tab_overview_page.h"
#include "tabs/tab_search_page.h"
#include "window/main_window.h"

namespace {

using platform::NavigationRequest;
using platform::PolicyDecision;

class TabPagesTest : public testsupport::PageViewTest {
 protected:
  TabPagesTest() : PageViewTest({900, 640}) {}

  void SetUp() override {
    PageViewTest::SetUp();
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    Settings::Language().AppLanguage = "fr";
    web_->AddUserScript(
        "window.__errors=[];addEventListener('error',function(e){__errors.push(e.message);});");
    web_->OnNavigation = [this](const NavigationRequest& r) {
      if (!PageSignals::IsCommand(r.url)) return PolicyDecision::Allow;
      // The name and pairs, without the time stamp.
      std::string c = r.url.substr(PageSignals::kCommandHost.size());
      c = c.substr(0, c.find("&_="));
      commands_.push_back(c);
      return PolicyDecision::Cancel;
    };
  }
  void TearDown() override {
    Loc::testing::Reset();
    PageViewTest::TearDown();
  }

  void Show(const std::string& url) { LoadURL(url); }
  // Waits for the n-th command (from 1) and returns it.
  std::string Command(std::size_t n) {
    EXPECT_TRUE(WaitUntil([&] { return commands_.size() >= n; })) << "no command " << n;
    return commands_.size() >= n ? commands_[n - 1] : "";
  }
  // No further command within a moment: a look for something that must not come, so it only
  // passes more easily on a slow machine.
  void ExpectNoMoreThan(std::size_t n) {
    WaitUntil([&] { return commands_.size() > n; }, 500);
    EXPECT_EQ(commands_.size(), n) << (commands_.empty() ? "" : commands_.back());
  }

  std::vector<std::string> commands_;
};

TEST_F(TabPagesTest, OverviewTilesFollowTheData) {
  testsupport::StandInTabWindow none;
  Show(TabOverviewPage::WritePage(none, true));
  EXPECT_EQ(Js("document.body.classList.contains('glass')"), "true");
  Show(TabOverviewPage::WritePage(none, false));
  EXPECT_EQ(Js("document.body.classList.contains('glass')"), "false");
  // An empty window: the new-tab tile alone, a count of 0, no script error.
  EXPECT_EQ(Js("document.querySelectorAll('.t').length+'|'+document.querySelectorAll('.t.new').length"),
            "1|1");
  EXPECT_EQ(Js("document.getElementById('cnt').textContent"), "0 onglet");
  EXPECT_EQ(Js("document.querySelector('.new .n').textContent"), "Nouvel onglet");

  struct Case {
    const char* data;
    const char* count;
  };
  for (const Case& c :
       {Case{"[{i:0,t:'a',u:'',p:0,c:1,ic:'',th:''}]", "1 onglet"},
        Case{"[{i:0,t:'a',u:'',p:0,c:1,ic:'',th:''},{i:1,t:'b',u:'',p:0,c:0,ic:'',th:''}]", "2 onglets"}}) {
    Js(std::string("dorvSetData(") + c.data + ")");
    EXPECT_EQ(Js("document.getElementById('cnt').textContent"), c.count) << c.data;
  }

  // Titles, letters, marks, pictures; data text is shown as text.
  const std::string png = "data:image/png;base64,iVBORw0KGgo=";
  Js("dorvSetData([{i:0,t:'',u:'pas une adresse',p:0,c:0,ic:'',th:''},"
     "{i:1,t:'',u:'https://www.site.test/x',p:1,c:1,ic:'" +
     png +
     "',th:''},"
     "{i:2,t:'<b>gras</b>',u:'',p:0,c:0,ic:'',th:'data:image/jpeg;base64,/9j/'}])");
  EXPECT_EQ(Js("[].map.call(document.querySelectorAll('.t:not(.new) .n'),function(e){return "
               "e.textContent}).join('|')"),
            "Nouvel onglet|site.test|<b>gras</b>");
  EXPECT_EQ(Js("document.querySelectorAll('.n b').length"), "0");
  EXPECT_EQ(
      Js("document.querySelector('.t .ph span').textContent+document.querySelector('.t .lb .f').textContent"),
      "NN");
  EXPECT_EQ(
      Js("document.querySelectorAll('.t')[1].className+'|'+document.querySelectorAll('.pinb').length+'|'+"
         "document.querySelectorAll('.t')[1].querySelector('.ph img').getAttribute('src')"),
      "t cur|1|" + png);
  EXPECT_EQ(Js("document.querySelectorAll('.t')[2].querySelector('.th .s').getAttribute('src')+'|'+"
               "document.querySelectorAll('.t')[2].querySelectorAll('.ph').length"),
            "data:image/jpeg;base64,/9j/|0");
  EXPECT_EQ(Js("document.querySelector('.x').title"), "Fermer cet onglet");

  // The entry of each tile waits 35 ms more than the one before, up to the fifteenth.
  std::string many = "[";
  for (int i = 0; i < 18; ++i)
    many += (i ? "," : "") + std::string("{i:") + std::to_string(i) + ",t:'t',u:'',p:0,c:0,ic:'',th:''}";
  Js("dorvSetData(" + many + "])");
  EXPECT_EQ(Js("[0,1,14,15,17,18].map(function(k){return "
               "document.querySelectorAll('.t')[k].style.getPropertyValue('--i')}).join(',')"),
            "0,1,14,14,14,14");
  EXPECT_EQ(Js("__errors.join('|')"), "");
}

TEST_F(TabPagesTest, OverviewClicksAndKeysSendTheirCommands) {
  testsupport::StandInTabWindow window;
  window.Add("https://a.test/", "A");
  window.Add("https://b.test/", "B");
  window.Add("https://c.test/", "C");
  window.state.CurrentIndex = 0;
  Show(TabOverviewPage::WritePage(window, false));
  // The page plays its entry by itself when nobody asks.
  EXPECT_TRUE(WaitUntil([&] { return Js("document.body.className") == "go"; }));
  Js("dorvOut()");
  EXPECT_EQ(Js("document.body.className"), "go out");
  Js("dorvPlay()");
  EXPECT_EQ(Js("document.body.className"), "go");

  Js("document.getElementById('grid').click()");  // the gap between tiles
  EXPECT_EQ(Command(1), "close?");
  Js("document.querySelectorAll('.t')[2].querySelector('.x').click()");
  EXPECT_EQ(Js("document.querySelectorAll('.t')[2].classList.contains('rm')"), "true");
  EXPECT_EQ(Command(2), "ovclose?i=2");
  ExpectNoMoreThan(2);  // the close button sends nothing else
  Js("document.querySelectorAll('.t')[1].querySelector('.lb').click()");
  EXPECT_EQ(Command(3), "ovgo?i=1");
  Js("document.querySelector('.t.new').click()");
  EXPECT_EQ(Command(4), "ovnew?");
  Js("document.dispatchEvent(new KeyboardEvent('keydown',{key:'Escape',cancelable:true}))");
  EXPECT_EQ(Command(5), "close?");

  // New data: the remaining tiles and count.
  Js("dorvSetData([{i:0,t:'A',u:'',p:0,c:1,ic:'',th:''},{i:1,t:'B',u:'',p:0,c:0,ic:'',th:''}])");
  EXPECT_EQ(
      Js("document.querySelectorAll('.t:not(.new)').length+'|'+document.getElementById('cnt').textContent"),
      "2|2 onglets");
  EXPECT_EQ(Js("__errors.join('|')"), "");
}

class TabSearchPageTest : public TabPagesTest {
 protected:
  void ShowData(const std::string& data) {
    Show(TabSearchPage::WritePage(false, false));
    Js("dorvSetData(" + data + ")");
  }
  void Type(const std::string& text) {
    Js("var q=document.getElementById('q');q.value=" + Js::BreaksAsSpacesInPage(text) +
       ";q.dispatchEvent(new Event('input'))");
  }
  void Key(const std::string& key) {
    Js("document.dispatchEvent(new KeyboardEvent('keydown',{key:'" + key + "',cancelable:true}))");
  }
  std::string Rows() {
    return Js(
        "[].map.call(document.querySelectorAll('#list .row,#list .sec'),function(e){"
        "return e.classList.contains('sec')?'['+e.textContent+']':"
        "(e.classList.contains('sel')?'*':'')+e.querySelector('.tt').textContent}).join('|')");
  }
  std::string Count() { return Js("document.getElementById('cnt').textContent"); }
};

std::string Rec(int w, int i, const std::string& title, const std::string& url, bool current = false) {
  return "{w:" + std::to_string(w) + ",i:" + std::to_string(i) + ",t:" + Js::BreaksAsSpacesInPage(title) +
         ",u:" + Js::BreaksAsSpacesInPage(url) + ",p:0,c:" + (current ? "1" : "0") + ",ic:''}";
}

TEST_F(TabSearchPageTest, TheListFiltersByTitleAndAddressWithWindowHeadings) {
  ShowData("[" + Rec(2, 0, "Boîte Mail", "https://post.test/", true) + "," +
           Rec(2, 1, "Nouvelles", "https://news.test/") + "," +
           Rec(5, 0, "Agenda", "https://mail.example.test/cal", true) + "," +
           Rec(9, 0, "Cuisine", "https://food.test/") + "]");
  EXPECT_EQ(Js("document.activeElement.id"), "q");
  EXPECT_EQ(Rows(), "[Fenêtre 1]|*Boîte Mail|Nouvelles|[Fenêtre 2]|Agenda|[Fenêtre 3]|Cuisine");
  EXPECT_EQ(
      Js("document.querySelectorAll('.tag.cur').length+'|'+document.querySelector('.tag.cur').textContent"),
      "2|Actuel");
  EXPECT_EQ(Count(), "4 onglets");

  Type("  MAIL ");  // trimmed, letter case ignored, title or address
  EXPECT_EQ(Rows(), "[Fenêtre 1]|*Boîte Mail|[Fenêtre 2]|Agenda");
  Key("ArrowDown");
  Key("ArrowDown");  // stays on the last row
  EXPECT_EQ(Rows(), "[Fenêtre 1]|Boîte Mail|[Fenêtre 2]|*Agenda");
  Key("Enter");
  EXPECT_EQ(Command(1), "tabgo?w=5&i=0");
  Key("ArrowUp");
  Key("ArrowUp");
  EXPECT_EQ(Rows(), "[Fenêtre 1]|*Boîte Mail|[Fenêtre 2]|Agenda");

  // New data keeps the query and the selection.
  Js("dorvSetData([" + Rec(2, 0, "Boîte Mail", "https://post.test/") + "," +
     Rec(5, 0, "Mailing", "https://l.test/") + "])");
  EXPECT_EQ(Rows(), "[Fenêtre 1]|*Boîte Mail|[Fenêtre 2]|Mailing");
  EXPECT_EQ(Js("document.getElementById('q').value"), "  MAIL ");

  // Nothing matches: the list says so, the count still counts every tab, Enter sends nothing.
  Type("zzz");
  EXPECT_EQ(Js("document.querySelector('#list .none').textContent"), "Aucun onglet ne correspond.");
  EXPECT_EQ(Count(), "2 onglets");
  Key("Enter");
  Key("Escape");
  EXPECT_EQ(Command(2), "close?");
  ExpectNoMoreThan(2);
  EXPECT_EQ(Js("__errors.join('|')"), "");
}

TEST_F(TabSearchPageTest, RowsOfOneWindowOpenOrCloseTheirTab) {
  ShowData("[" + Rec(3, 0, "Nouvel onglet", "") + "," + Rec(3, 1, "Météo", "https://www.meteo.test/demain") +
           "]");
  EXPECT_EQ(Rows(), "*Nouvel onglet|Météo");  // one window: no heading
  EXPECT_EQ(Js("[].map.call(document.querySelectorAll('.ic'),function(e){return e.textContent}).join('')"),
            "NM");
  EXPECT_EQ(Js("document.querySelectorAll('.hu')[1].textContent"), "meteo.test");
  EXPECT_EQ(Js("document.querySelector('.x').title"), "Fermer cet onglet");
  EXPECT_EQ(Count(), "2 onglets");
  // The pointer selects without drawing the list again.
  Js("window.__same=document.querySelectorAll('.row')[1];"
     "__same.querySelector('.tt').dispatchEvent(new MouseEvent('mousemove',{bubbles:true}))");
  EXPECT_EQ(Js("__same.classList.contains('sel')+'|'+(document.querySelectorAll('.row')[1]===__same)"),
            "true|true");
  Js("document.querySelectorAll('.row')[1].querySelector('.x').click()");
  EXPECT_EQ(Command(1), "tabclose?w=3&i=1");
  Js("document.querySelectorAll('.row')[0].click()");
  EXPECT_EQ(Command(2), "tabgo?w=3&i=0");
  ExpectNoMoreThan(2);
  Js("dorvSetData([])");
  EXPECT_EQ(Count(), "0 onglet");
  Js("dorvSetData([" + Rec(3, 0, "Seul", "") + "])");
  EXPECT_EQ(Count(), "1 onglet");
  EXPECT_EQ(Js("__errors.join('|')"), "");
}

}  // namespace

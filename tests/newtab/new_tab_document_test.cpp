// The new-tab page in a web view: its head, search box, tiles, cards, look
// and mouse drag, with every navigation it asks for caught and refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/menu_items.h"
#include "core/history_store.h"
#include "core/loc.h"
#include "core/page_file.h"
#include "core/script_literal.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "favorites/favorites_store.h"
#include "newtab/new_tab_page.h"
#include "platform/appearance.h"
#include "support/loopback_server.h"
#include "support/page_view.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "tab/habits.h"
#include "tab/page_signals.h"

namespace {

using platform::NavigationRequest;
using platform::PolicyDecision;

class NewTabDocumentTest : public testsupport::PageViewTest {
 protected:
  NewTabDocumentTest() : PageViewTest({1100, 800}) {}

  void SetUp() override {
    PageViewTest::SetUp();
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";  // the page's texts as written
    Reset();
    web_->OnNavigation = [this](const NavigationRequest& r) {
      if (r.url.rfind("file:", 0) == 0) return PolicyDecision::Allow;
      asked_.push_back(r.url);
      return PolicyDecision::Cancel;
    };
  }
  void TearDown() override {
    Reset();
    Loc::testing::Reset();
    platform::SetAppLook(platform::AppLook::Light);
    PageViewTest::TearDown();
  }
  static void Reset() {
    Habits::testing::Reset();
    testsupport::Favs().Clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
    testsupport::WriteText(Settings::DataFolder() / "habitudes.txt", "");  // no habits seeded from the lists
  }

  void Show(const std::string& config, std::vector<NewTabPage::Download> downloads = {}) {
    NewTabPage::Inputs inputs;
    inputs.engine_name = "Loupe";
    inputs.engine_url = server_.URL("/find");
    inputs.config = config;
    inputs.downloads = std::move(downloads);
    const std::string url =
        PageFile::Write(NewTabPage::kFileName, NewTabPage::Fill(NewTabPage::Template(), testsupport::Favs(), inputs));
    ASSERT_FALSE(url.empty());
    LoadURL(url);
  }
  // Waits until the page sent that command; its value v then, decoded ("" when it never came).
  std::string Sent(const std::string& name) {
    const std::string start = "http://vovazur.ido/" + name + "?v=";
    std::string value;
    WaitUntil([&] {
      for (const std::string& a : asked_)
        if (a.rfind(start, 0) == 0)
          value = PageSignals::DecodeComponent(a.substr(start.size(), a.find('&') - start.size()));
      return !value.empty();
    });
    return value;
  }
  // Waits until the page asked for that address; false when it never did.
  bool Asked(const std::string& url) {
    return WaitUntil([&] {
      for (const std::string& a : asked_)
        if (a == url || a.rfind(url + "&_=", 0) == 0) return true;
      return false;
    });
  }

  testsupport::LoopbackServer server_;
  std::vector<std::string> asked_;
};

TEST_F(NewTabDocumentTest, TheHeadShowsClockDateAndGreetingAsTheSettingsSay) {
  Show("");
  EXPECT_EQ(Js("/^\\d\\d:\\d\\d$/.test(clock.textContent)"), "true") << Js("clock.textContent");
  EXPECT_EQ(Js("['Bonjour','Bon après-midi','Bonsoir'].indexOf(hello.textContent)>=0"), "true");
  EXPECT_NE(Js("date.textContent"), "");
  EXPECT_EQ(Js("eng.textContent"), "Loupe");
  // autofocus takes hold at the page's next rendering step, which may follow the load
  EXPECT_TRUE(WaitUntil([&] { return Js("document.activeElement.id") == "q"; }))
      << Js("document.activeElement.id");

  Show("h12=1;date=0;hello=0");
  EXPECT_EQ(Js("/^\\d\\d?:\\d\\d(AM|PM)$/.test(clock.textContent)"), "true") << Js("clock.textContent");
  EXPECT_EQ(
      Js("getComputedStyle(date).display+' '+getComputedStyle(hello).display+' '+hello.style.marginBottom"),
      "none none 30px");
  Show("clock=0;date=0;hello=0");
  EXPECT_EQ(Js("getComputedStyle(clock).display+' '+hello.style.marginBottom"), "none 0px");
}

TEST_F(NewTabDocumentTest, TheSearchBoxOpensWebAddressesAndSearchesTheRest) {
  Show("");
  const std::string find = server_.URL("/find") + "?q=";
  const std::string typed = server_.URL("/typed");
  const struct {
    std::string typed;
    std::string asked;
  } cases[] = {
      {"  site.test  ", "https://site.test/"},
      {"Site.TEST/a?b", "https://site.test/a?b"},
      {typed, typed},
      {"about:blank", "about:blank"},
      {"ftp://files.test/x", find + "ftp%3A%2F%2Ffiles.test%2Fx"},
      {"localhost:3000", find + "localhost%3A3000"},
      {"10.0.0.1", find + "10.0.0.1"},
      {"a.b", find + "a.b"},
      {"new site.test", find + "new%20site.test"},
      {"mot & clé #1", find + "mot%20%26%20cl%C3%A9%20%231"},
  };
  for (const auto& c : cases) {
    asked_.clear();
    Js("q.value=" + Js::BreaksAsSpacesInPage(c.typed) + ";sf.requestSubmit();1");
    EXPECT_TRUE(Asked(c.asked)) << c.typed << " asked " << (asked_.empty() ? "nothing" : asked_.back());
  }
}

TEST_F(NewTabDocumentTest, TilesShowTheFirstSitesInOrderAndAClickAsksForTheSite) {
  testsupport::Favs().Add("Un", "https://one.test/", "");
  testsupport::Favs().Add("", "https://www.two.test/p", "");
  testsupport::Favs().Add("Trois <b>", "https://three.test/", "");
  Show("favs=2");
  EXPECT_EQ(
      Js("[].map.call(document.querySelectorAll('a.tile .tl'),function(e){return e.textContent}).join('|')"),
      "Un|https://www.two.test/p");
  Show("");
  EXPECT_EQ(
      Js("[].map.call(document.querySelectorAll('a.tile .tl'),function(e){return e.textContent}).join('|')"),
      "Un|https://www.two.test/p|Trois <b>");
  EXPECT_EQ(Js("document.querySelectorAll('a.tile')[0].querySelector('.ti').textContent"), "U");
  // A click with another button sends nothing; the primary button sends the site to the browser.
  Js("document.querySelectorAll('a.tile')[2].dispatchEvent(new "
     "MouseEvent('click',{bubbles:true,button:1}));1");
  Js("document.querySelectorAll('a.tile')[2].click();1");
  ASSERT_TRUE(Asked("http://vovazur.ido/go?u=https%3A%2F%2Fthree.test%2F"));
  int commands = 0;
  for (const std::string& a : asked_) commands += a.rfind("http://vovazur.ido/", 0) == 0;
  EXPECT_EQ(commands, 1);

  Show("favs=0");
  EXPECT_EQ(Js("tiles.style.display+tiles.innerHTML"), "none");
  Reset();
  Show("");
  EXPECT_EQ(Js("tiles.textContent"),
            "Vos sites les plus visités apparaîtront ici au fil de votre navigation.");
}

// The entrance is a page's first drawing only: once run, it holds no part of the page in its last
// frame, so a tile or a card lifts under the pointer on the page that rose as on any other.
TEST_F(NewTabDocumentTest, TheEntranceOnceRunLeavesTilesAndCardsFreeToLift) {
  testsupport::Favs().Add("Un", "https://one.test/", "");
  Show("");
  ASSERT_EQ(Js("document.querySelectorAll('.rise').length>5"), "true");  // it did rise
  ASSERT_TRUE(WaitUntil([&] {
    return Js("document.getAnimations().every(function(a){return a.playState=='finished'})") == "true";
  }));
  for (const char* part : {"a.tile", ".card"}) {
    // The lift as its hover rule writes it, given in the element's own style.
    EXPECT_EQ(Js(std::string("var e=document.querySelector('") + part +
                 "');e.style.transition='none';e.style.transform='translateY(-3px)';getComputedStyle(e).transform"),
              "matrix(1, 0, 0, 1, 0, -3)")
        << part;
  }
}

TEST_F(NewTabDocumentTest, CardsFollowTheirListAndShowThePageData) {
  Settings::History().EditTitles() = {"", "Article"};
  Settings::History().EditURLs() = {"https://www.blank.test/x", "https://news.test/a"};
  Settings::History().EditTimes() = {0, 0};
  Show("", {{"rapport.pdf", "", "Terminé — 2 Mo"}});
  const std::string titles =
      "[].map.call(document.querySelectorAll('.card h2'),function(e){return "
      "e.firstChild.textContent}).join('|')";
  EXPECT_EQ(Js(titles), "Récemment consultés|Téléchargements|Astuce");  // the weather is off
  // A page without a title comes with its address as title.
  EXPECT_EQ(Js("document.querySelector('.card a.row b').textContent"), "https://www.blank.test/x");
  EXPECT_EQ(Js("document.querySelector('.card a.row small').textContent"), "blank.test");
  EXPECT_EQ(Js("document.querySelector('.card a.row .ph').textContent"), "H");
  EXPECT_EQ(Js("document.querySelectorAll('.card')[1].textContent"),
            "TéléchargementsTout afficher↓rapport.pdfTerminé — 2 Mo");
  // The tips name this desktop's keys.
  for (int i = 0; i < 9; ++i) {
    const std::string tip = Js("TIPI=" + std::to_string(i) + ";showTip(true);tip.textContent");
    EXPECT_EQ(tip.find("⌘"), std::string::npos) << tip;
    EXPECT_EQ(tip.find("⇧"), std::string::npos) << tip;
    EXPECT_EQ(tip.find("⌥"), std::string::npos) << tip;
  }
  // They name them as the menus do, in the page's language: Shift's own name, Ctrl before Alt.
  auto tip_keys = [&](int tip) {
    return Js("TIPI=" + std::to_string(tip) +
              ";showTip(true);[].map.call(tip.querySelectorAll('kbd'),function(k){return k.textContent}).join('+')");
  };
  for (const char* lang : {"fr", "en", "de", "es"}) {
    Settings::Language().AppLanguage = lang;
    Loc::testing::Reset();
    Show("");
    for (const auto& [tip, shortcut] : {std::pair{3, "Cmd-Opt-B"}, std::pair{5, "Cmd-Shift-T"}, std::pair{0, "Cmd-T"}})
      EXPECT_EQ(tip_keys(tip), MenuItems::KeyLabel(shortcut)) << lang << " " << shortcut;
  }
  EXPECT_EQ(tip_keys(5), "May\u00fas+Ctrl+T");
  Settings::Language().AppLanguage = "fr";
  Loc::testing::Reset();

  Show("cards=tip,!recent,news,tip");
  EXPECT_EQ(Js(titles), "Astuce|Téléchargements");
  EXPECT_EQ(Js("saveCardList(cardList());CFG.cards"), "tip,!recent,downloads,weather");
  Show("cards=!recent,!downloads,!tip");
  EXPECT_EQ(Js("cards.style.display"), "none");
}

// Each frame of the tip's change is a frame of the whole view in a software compositor: the change
// takes a few looks, each where the engine's own ease puts the fade at that moment, and leaves the
// tip as it was at rest. The page's clock and timers are held by the test, so no frame is waited for.
TEST_F(NewTabDocumentTest, ATipChangesInAFewLooksAlongTheEaseCurveAndRestsAsItWas) {
  Show("cards=tip");
  ASSERT_EQ(Js("!!window.tip"), "true");
  // The change, run through on the test's clock: each look of the tip as the page left it.
  Js("var T=0,Q=[],looks=[],anims=0,before=tip.textContent;"
     "performance.now=function(){return T};"
     "window.setTimeout=function(f,ms){Q.push({f:f,at:T+Math.max(0,ms||0)});return Q.length};"
     "window.clearTimeout=function(id){if(Q[id-1])Q[id-1].f=null};"
     "function look(){var cs=getComputedStyle(tip),m=/matrix\\(1, 0, 0, 1, 0, ([-\\d.e]+)\\)/.exec(cs.transform);"
     " anims+=tip.getAnimations().length;looks.push({t:T,o:+cs.opacity,y:m?+m[1]:0})}"
     "TIPI++;showTip(false);look();"
     "for(var n=0;n<100;n++){var next=null;Q.forEach(function(e){if(e.f&&(!next||e.at<next.at))next=e});"
     " if(!next)break;T=next.at;var f=next.f;next.f=null;f();look()}1");
  const std::string looks = Js("JSON.stringify(looks)");
  EXPECT_LE(std::stoi(Js("looks.length-1")), 14) << looks;  // a display's 60 frames a second would be 54
  EXPECT_GE(std::stoi(Js("looks.length-1")), 8) << looks;
  EXPECT_EQ(Js("anims"), "0") << looks;  // nothing the engine steps at the display's rate
  // Each look a frame someone sees: its fade at least a colour level away from the look before.
  EXPECT_EQ(Js("looks.slice(1).filter(function(l,i){return Math.abs(l.o-looks[i].o)<1/255})"
               ".map(function(l){return Math.round(l.t)}).join()"),
            "")
      << looks;
  // Each look's fade where the engine's own ease animation has it at that moment, the move with it.
  EXPECT_EQ(Js("var probe=document.body.appendChild(document.createElement('div'));"
               "function engine(t,out){var a=probe.animate(out?[{opacity:1},{opacity:0}]:[{opacity:0},"
               " {opacity:1}],{duration:450,easing:'ease',fill:'both'});a.pause();a.currentTime=t;"
               " var o=+getComputedStyle(probe).opacity;a.cancel();return o}"
               "looks.every(function(l){var out=Math.round(l.t)<=450;"
               " return Math.abs(l.o-engine(out?l.t:l.t-450,out))<0.01&&Math.abs(l.y-6*(1-l.o))<0.05})"),
            "true")
      << looks;
  EXPECT_EQ(Js("Math.round(looks[looks.length-1].t)"), "900") << looks;  // out in 0.45 s, the next in in 0.45 s
  EXPECT_EQ(Js("[tip.style.cssText||'bare',getComputedStyle(tip).transform,tip.textContent!=before].join()"),
            "bare,none,true");
}

TEST_F(NewTabDocumentTest, TheLookFollowsTheDarkPreferenceTheSettingsAndTheWindow) {
  Show("");
  EXPECT_EQ(Js("document.body.className"), "t-aurora");
  platform::SetAppLook(platform::AppLook::Dark);
  ASSERT_TRUE(WaitUntil([&] { return Js("document.body.className") == "t-night"; }));
  EXPECT_TRUE(
      WaitUntil([&] { return Js("getComputedStyle(document.body).backgroundColor") == "rgb(14, 18, 34)"; }));
  Show("bg=dawn;anim=0;drift=1");
  EXPECT_EQ(Js("document.body.className"), "t-dawn noanim");
  Show("bg=image;drift=1");
  EXPECT_EQ(Js("document.body.className+'|'+bg.style.backgroundImage"), "t-night drift|");
  EXPECT_EQ(Js("dorvActive(0);document.body.className"), "t-night drift paused");
  EXPECT_EQ(Js("dorvActive(1);document.body.className"), "t-night drift");
  platform::SetAppLook(platform::AppLook::Light);
  ASSERT_TRUE(WaitUntil([&] { return Js("document.body.className") == "t-aurora drift"; }));
}

TEST_F(NewTabDocumentTest, AMouseDragReordersAListAndSwallowsTheClickThatEndsIt) {
  Show("");
  Js("var "
     "L=document.createElement('div');L.id='L';L.style.cssText='position:fixed;left:10px;top:10px;width:"
     "200px';"
     "L.innerHTML='<div class=it>a</div><div class=it>b</div><div class=it>c</div>';"
     "[].forEach.call(L.children,function(e){e.style.height='40px'});document.body.appendChild(L);"
     "var DONE='',CLICKS=0;L.addEventListener('click',function(){CLICKS++});"
     "pdrag({box:L,item:'.it',axis:'y',done:function(l){DONE=l.map(function(e){return "
     "e.textContent}).join('')}});"
     "function M(t,x,y,el){(el||document).dispatchEvent(new MouseEvent(t,{bubbles:true,button:0,clientX:x,"
     "clientY:y}))};1");
  // Five pixels is a click, not a drag.
  Js("M('mousedown',50,30,L.children[0]);M('mousemove',55,30);M('mouseup',55,30);"
     "L.children[0].click();1");
  EXPECT_EQ(Js("DONE+'|'+CLICKS"), "|1");
  // Dragged below the middle of the last one, the first goes last.
  Js("M('mousedown',50,30,L.children[0]);M('mousemove',50,40);M('mousemove',50,115);M('mouseup',50,115);"
     "L.children[0].click();1");
  EXPECT_EQ(Js("DONE+'|'+CLICKS+'|'+document.querySelectorAll('.ghost').length"), "bca|1|0");
  ASSERT_TRUE(WaitUntil([&] { return Js("NOCLICK") == "false"; }));
  EXPECT_EQ(Js("L.children[0].click();CLICKS"), "2");
}

TEST_F(NewTabDocumentTest, TheSheetOpensClosesAsAskedAndItsCardRowsReorderTheCards) {
  Show("");
  const std::string open = "sheet.classList.contains('open')";
  // The button toggles; a press on it while open closes the sheet once, not twice.
  EXPECT_EQ(Js("cz.click();" + open), "true");
  EXPECT_EQ(Js("cz.dispatchEvent(new MouseEvent('mousedown',{bubbles:true}));cz.click();" + open), "false");
  EXPECT_EQ(Js("cz.click();sx.click();" + open), "false");
  // Escape typed in the city field stays there; elsewhere it closes the sheet, as does a press
  // outside.
  const std::string escape =
      ".dispatchEvent(new KeyboardEvent('keydown',{key:'Escape',bubbles:true}));";
  EXPECT_EQ(Js("cz.click();city" + escape + open), "true");
  EXPECT_EQ(Js("q" + escape + open), "false");
  EXPECT_EQ(Js("cz.click();tiles.dispatchEvent(new MouseEvent('mousedown',{bubbles:true}));" + open),
            "false");

  // The picture swatch asks for a picture with the settings it would store, and changes nothing
  // itself.
  asked_.clear();
  Js("cz.click();sbody.querySelector('[data-a=bgimg]').click();1");
  EXPECT_EQ(Sent("ntbgimage"),
            "cards=recent,downloads,tip,weather;clock=1;date=1;hello=1;h12=0;favs=10;bg=image;anim=1;drift=0;"
            "city=;unit=c;tord=");
  EXPECT_EQ(Js("CFG.bg+'|'+sbody.querySelector('.swatch.on').dataset.v"), "aurora|aurora");

  // A card row dragged by its grip below the last row goes last; the cards follow at once.
  ASSERT_TRUE(WaitUntil([&] {
    return Js("document.getAnimations().filter(function(a){return a instanceof CSSTransition})"
              ".length") == "0";
  }));
  asked_.clear();
  Js("function M(t,p,el){(el||document).dispatchEvent(new MouseEvent(t,{bubbles:true,button:0,clientX:p.x,"
     "clientY:p.y}))}"
     "function C(el,dy){var r=el.getBoundingClientRect();return {x:r.left+r.width/2,y:r.top+r.height/2+dy}}"
     "var rows=sbody.querySelectorAll('.crow'),g=rows[0].querySelector('.grip'),a=C(g,0),b=C(rows[3],10);"
     "M('mousedown',a,g);M('mousemove',{x:a.x,y:a.y+8});M('mousemove',b);M('mouseup',b);1");
  EXPECT_EQ(Js("CFG.cards"), "downloads,tip,weather,recent");
  EXPECT_EQ(Js("[].map.call(document.querySelectorAll('.card h2'),function(e){return "
               "e.firstChild.textContent}).join('|')"),
            "Téléchargements|Astuce|Récemment consultés");
  EXPECT_EQ(Sent("ntcfg"),
            "cards=downloads,tip,weather,recent;clock=1;date=1;hello=1;h12=0;favs=10;bg=aurora;anim=1;"
            "drift=0;city=;unit=c;tord=");
}

}  // namespace

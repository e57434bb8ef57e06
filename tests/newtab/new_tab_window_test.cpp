// The new-tab page in a real window: what a new tab shows, a tile opening its
// site, and the page settings, set by script or through the customise sheet,
// kept across new tabs and a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "core/history_store.h"
#include "core/own_page.h"
#include "core/setting_values.h"
#include "core/settings.h"
#include "core/settings_tabs.h"
#include "favorites/favorites_store.h"
#include "newtab/new_tab_page.h"
#include "newtab/weather_services.h"
#include "platform/appearance.h"
#include "platform/picture.h"
#include "platform/webview.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "tab/habits.h"
#include "window/main_window_fixture.h"

namespace {

class NewTabWindowTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Habits::testing::Reset();
    NewTabPage::testing::Reset();
    testsupport::WriteText(Settings::DataFolder() / "habitudes.txt", "");
    testsupport::Favs().Clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
    Settings::Tabs().ShowWeather = false;
    Settings::Tabs().NewTabConfig.clear();  // as a fresh home has it, whatever the test before stored
    // The weather services are the test's server.
    WeatherServices::Geocoding = WeatherServices::IpLocation = WeatherServices::Forecast = server_.URL("");
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    WeatherServices::Reset();
    Settings::Tabs().ShowWeather = false;
    Habits::testing::Reset();
    testsupport::Favs().Clear();
    platform::SetAppLook(platform::AppLook::Light);
  }

  // Opens a new tab and waits until it shows the new-tab page with its script run.
  BrowserTab* NewTabPage(MainWindow* window) {
    window->NewTab("");
    BrowserTab* tab = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      tab = window->CurrentTab();
      return tab && Loaded(tab, OwnPage::FileURL(NewTabPage::kFileName)) &&
             Js(tab, "FIRST") == "false";
    }));
    return tab;
  }
  static std::string Js(BrowserTab* tab, const std::string& script) {
    return RunScriptText(tab->Web(), script);
  }
  // The tab's picture as its first frame shows it: every animation at its start and the
  // blurs, which wait for the second frame, not yet on.
  static std::optional<platform::Picture> FirstFrame(BrowserTab* tab) {
    RunScriptText(tab->Web(),
                  "document.documentElement.classList.remove('ready');"
                  "document.getAnimations().forEach(function(a){a.pause();a.currentTime=0});1");
    return Shot(tab);
  }
  // The tab's picture as it stands.
  static std::optional<platform::Picture> Shot(BrowserTab* tab) {
    std::optional<platform::Picture> shot;
    bool done = false;
    tab->Web().Snapshot(0, [&](std::optional<platform::Picture> p) {
      shot = std::move(p);
      done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; }));
    return shot;
  }
};

TEST_F(NewTabWindowTest, ANewTabShowsTheStartPageAndATileOpensItsSite) {
  testsupport::Favs().Add("Exemple", "https://example.test/", "");
  MainWindow* window = Open(server_.URL("/"));
  BrowserTab* tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->State().PageTitle(), "Nouvel onglet");
  EXPECT_EQ(Js(tab,
               "[clock.textContent!='',hello.textContent!='',!!q,document.querySelectorAll('a.tile').length,"
               "document.querySelectorAll('.card').length].join()"),
            "true,true,true,1,3");
  Js(tab, "document.querySelector('a.tile').click();1");
  // Page commands and typed addresses run on the window's timers, here the virtual clock. The
  // made-up site does not answer: the tab ends on the error page for it (or its "www." form).
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    const std::string& failed = tab->Navigation().ErrorFor();
    return failed.rfind("https://", 0) == 0 && failed.find("example.test/") != std::string::npos;
  })) << tab->State().PageURL()
      << " " << tab->Navigation().ErrorFor();
}

TEST_F(NewTabWindowTest, PageSettingsSurviveANewTabAndARestart) {
  MainWindow* window = Open(server_.URL("/"));
  BrowserTab* tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  Js(tab, "CFG.bg='dawn';CFG.cards='tip,recent,downloads,weather';persist();1");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    return Settings::Tabs().NewTabConfig.find("bg=dawn") != std::string::npos;
  }));
  EXPECT_EQ(Settings::Tabs().NewTabConfig,
            "cards=tip,recent,downloads,weather;clock=1;date=1;hello=1;h12=0;favs=10;bg=dawn;anim=1;drift=0;"
            "city=;unit=c;tord=");
  const std::string card_titles =
      "[].map.call(document.querySelectorAll('.card h2'),function(e){return "
      "e.firstChild.textContent}).join('|')"
      "+'|'+document.body.className";
  tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_EQ(Js(tab, card_titles), "Astuce|Récemment consultés|Téléchargements|t-dawn");

  // What a new run reads back from the settings file.
  const std::string kept = Settings::Tabs().NewTabConfig;
  Settings::Tabs().NewTabConfig.clear();
  Settings::Current().Loaded = false;
  Settings::Load();
  EXPECT_EQ(Settings::Tabs().NewTabConfig, kept);
  tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_EQ(Js(tab, card_titles), "Astuce|Récemment consultés|Téléchargements|t-dawn");
}

TEST_F(NewTabWindowTest, TheSheetChangesThePageAndANewTabAfterARestartKeepsIt) {
  testsupport::Response place;
  place.content_type = "application/json";
  place.headers = {{"Access-Control-Allow-Origin", "*"}};
  place.body = "{\"results\":[{\"latitude\":50.47,\"longitude\":4.87,\"name\":\"Namur\"}]}";
  server_.Route("/v1/search", place);
  testsupport::Response forecast = place;
  forecast.body = "{\"current\":{\"temperature_2m\":8.4,\"weather_code\":61,\"is_day\":1},"
                  "\"daily\":{\"temperature_2m_max\":[9.5],\"temperature_2m_min\":[3.2]}}";
  server_.Route("/v1/forecast", forecast);
  testsupport::Favs().Add("Exemple", "https://example.test/", "");
  MainWindow* window = Open(server_.URL("/"));
  BrowserTab* tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  Js(tab, "cz.click();1");
  ASSERT_EQ(Js(tab, "sheet.classList.contains('open')+'|'+sbody.querySelectorAll('.sec').length"), "true|6");

  // One control at a time, as a hand works them; each change reaches the stored settings.
  const struct {
    std::string script;
    std::string stored;
  } steps[] = {
      {"sbody.querySelector('[data-a=clock]').click()", "clock=0"},
      {"sbody.querySelector('[data-a=h12][data-v=\"1\"]').click()", "h12=1"},
      {"sbody.querySelector('[data-a=tiles]').click()", "favs=0"},
      {"sbody.querySelector('[data-a=\"card:tip\"]').click()", "!tip"},
      {"sbody.querySelector('[data-a=bg][data-v=dawn]').click()", "bg=dawn"},
      {"sbody.querySelector('[data-a=anim]').click()", "anim=0"},
      {"city.focus();city.value='Namur;BE';city.dispatchEvent(new KeyboardEvent('keydown',{key:'Enter',"
       "bubbles:true}))",
       "city=Namur BE"},
  };
  for (const auto& step : steps) {
    Js(tab, step.script + ";1");
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(10);
      return Settings::Tabs().NewTabConfig.find(step.stored) != std::string::npos;
    })) << step.script << " stored " << Settings::Tabs().NewTabConfig;
  }
  EXPECT_FALSE(Settings::Tabs().ShowWeather);
  Js(tab, "sbody.querySelector('[data-a=\"card:weather\"]').click();1");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    return Settings::Tabs().ShowWeather;
  }));
  const std::string stored =
      "cards=recent,downloads,!tip,weather;clock=0;date=1;hello=1;h12=1;favs=0;bg=dawn;anim=0;drift=0;"
      "city=Namur BE;unit=c;tord=";
  EXPECT_EQ(Settings::Tabs().NewTabConfig, stored);

  const std::string page =
      "[document.body.className,getComputedStyle(clock).display,tiles.style.display,"
      "[].map.call(document.querySelectorAll('.card h2'),function(e){return e.firstChild.textContent})"
      ".join('/'),"
      "(document.querySelector('#wb .wx')||{}).textContent].join('|')";
  const std::string shown = "t-dawn noanim|none|none|Récemment consultés/Téléchargements/Météo|"
                            "8°Pluie · NamurMax 10° · Min 3°";
  EXPECT_TRUE(WaitUntil([&] { return Js(tab, page) == shown; })) << Js(tab, page);
  // The sheet shows what it set, and Escape outside the city field closes it.
  EXPECT_EQ(Js(tab,
               "sbody.querySelector('.seg button.on').textContent+'|'+"
               "sbody.querySelector('.swatch.on').textContent+'|'+city.value"),
            "12 h|Aube|Namur BE");
  Js(tab, "document.body.dispatchEvent(new KeyboardEvent('keydown',{key:'Escape',bubbles:true}));1");
  EXPECT_EQ(Js(tab, "sheet.classList.contains('open')"), "false");

  // A new run reads the settings file, and its new tab shows the page as it was left.
  Settings::Tabs().NewTabConfig.clear();
  Settings::Tabs().ShowWeather = false;
  Settings::Current().Loaded = false;
  Settings::Load();
  EXPECT_EQ(Settings::Tabs().NewTabConfig, stored);
  EXPECT_TRUE(Settings::Tabs().ShowWeather);
  tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_TRUE(WaitUntil([&] { return Js(tab, page) == shown; })) << Js(tab, page);
}

int Luma(platform::Color c) { return (c.Red() * 299 + c.Green() * 587 + c.Blue() * 114) / 1000; }

TEST_F(NewTabWindowTest, ANewTabsFirstFrameShowsTheClockInBothLooks) {
  server_.Route("/", testsupport::ColouredPage("Accueil", "#fff"));
  MainWindow* window = Open(server_.URL("/"));
  for (const auto look : {platform::AppLook::Light, platform::AppLook::Dark}) {
    const bool dark = look == platform::AppLook::Dark;
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::SetAppLook(look);
    BrowserTab* tab = NewTabPage(window);
    ASSERT_TRUE(tab);
    const std::string look_class = dark ? "t-night" : "t-aurora";
    ASSERT_TRUE(WaitUntil([&] { return Js(tab, "document.body.className") == look_class; }));
    // A page kept ready in the other look fades to this one first; the first frame is read after that.
    ASSERT_TRUE(WaitUntil([&] {
      return Js(tab, "document.getAnimations().some(function(a){return a instanceof CSSTransition})") == "false";
    }));
    // The clock's box, and a strip of the page's own background just left of it.
    const std::string box =
        Js(tab, "var r=clock.getBoundingClientRect();[r.left,r.top,r.width,r.height].map(Math.round).join()");
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(box.c_str(), "%d,%d,%d,%d", &left, &top, &width, &height), 4) << box;
    ASSERT_GT(width, 100);
    ASSERT_GT(left, 20);
    std::optional<platform::Picture> shot = FirstFrame(tab);
    ASSERT_TRUE(shot.has_value());
    ASSERT_GE(shot->Width(), left + width);
    // The digits stand out from the background behind them: dark on light, light on dark.
    int digits = 0;
    for (int y = top; y < top + height; ++y) {
      const int ground = Luma(shot->PixelAt(left - 10, y));
      for (int x = left; x < left + width; ++x)
        if ((dark ? 1 : -1) * (Luma(shot->PixelAt(x, y)) - ground) > 60) ++digits;
    }
    EXPECT_GT(digits, width * height / 50) << box;
  }
}

// At rest, the frosted parts of every plain look lie over a blurred picture of what is behind them, made
// once: none keeps a live blur, which the page would work out again at every frame of a fade or a caret.
// The picture is the page's own background: a tile's (blurred, not saturated) agrees at its middle with
// the background the page paints there, the dark look's coloured glows as light as the page draws them.
TEST_F(NewTabWindowTest, AStartPageAtRestFrostsItsPartsFromAPictureNotALiveBlur) {
  server_.Route("/", testsupport::ColouredPage("Accueil", "#fff"));
  for (int i = 0; i < 10; ++i)
    testsupport::Favs().Add("Site " + std::to_string(i), "https://site" + std::to_string(i) + ".test/", "");
  MainWindow* window = Open(server_.URL("/"));
  WaitLoaded(window, server_.URL("/"));
  const struct {
    const char* config;
    platform::AppLook look;
    const char* body;
  } looks[] = {
      {"", platform::AppLook::Light, "t-aurora"}, {"", platform::AppLook::Dark, "t-night"},
      {"bg=dawn", platform::AppLook::Light, "t-dawn"}, {"bg=calm", platform::AppLook::Light, "t-calm"},
      {"bg=plain", platform::AppLook::Light, "t-plain"},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.body);
    Settings::Tabs().NewTabConfig = look.config;
    platform::SetAppLook(look.look);
    BrowserTab* tab = NewTabPage(window);
    ASSERT_TRUE(tab);
    ASSERT_TRUE(WaitUntil([&] {
      return Js(tab, "document.body.className.split(' ')[0]") == look.body &&
             Js(tab, "document.documentElement.classList.contains('frost')&&"
                     "!document.getAnimations().some(function(a){return a.playState=='running'})") == "true";
    }));
    for (const char* part : {".search input", "#cz", ".ti", ".card"}) {
      const std::string style = std::string("getComputedStyle(document.querySelector('") + part + "'))";
      EXPECT_EQ(Js(tab, style + ".webkitBackdropFilter||'none'"), "none") << part;
      EXPECT_NE(Js(tab, style + ".backgroundImage").find("blob:"), std::string::npos) << part;
    }
    // Each tile's picture at its middle, and where that lies in the view.
    Js(tab,
       "window.MIDS=null;Promise.all([].map.call(document.querySelectorAll('.ti'),function(el){"
       "var u=getComputedStyle(el).backgroundImage.match(/blob:[^)\"']+/)[0],r=el.getBoundingClientRect();"
       "return new Promise(function(ok){var i=new Image();i.onload=function(){var c=document.createElement('canvas');"
       "c.width=i.width;c.height=i.height;var g=c.getContext('2d');g.drawImage(i,0,0);"
       "var d=g.getImageData(i.width>>1,i.height>>1,1,1).data;"
       "ok([Math.round(r.left+r.width/2),Math.round(r.top+r.height/2),d[0],d[1],d[2]].join(' '))};i.src=u})}))"
       ".then(function(a){MIDS=a.join(';')});1");
    std::string mids;
    ASSERT_TRUE(WaitUntil([&] { return (mids = Js(tab, "MIDS||''")) != ""; }));
    // The page's own background, with everything over it hidden.
    Js(tab, "document.querySelector('main').style.visibility=cz.style.visibility='hidden';1");
    const std::optional<platform::Picture> shot = Shot(tab);
    ASSERT_TRUE(shot.has_value());
    int tiles = 0;
    for (size_t at = 0; at < mids.size();) {
      const size_t end = std::min(mids.find(';', at), mids.size());
      int x = 0, y = 0, red = 0, green = 0, blue = 0;
      ASSERT_EQ(std::sscanf(mids.substr(at, end - at).c_str(), "%d %d %d %d %d", &x, &y, &red, &green, &blue), 5)
          << mids;
      const platform::Color ground = shot->PixelAt(x, y);
      EXPECT_NEAR(red, ground.Red(), 6) << x << "," << y;
      EXPECT_NEAR(green, ground.Green(), 6) << x << "," << y;
      EXPECT_NEAR(blue, ground.Blue(), 6) << x << "," << y;
      ++tiles;
      at = end + 1;
    }
    EXPECT_EQ(tiles, 10);
  }
}

// The pictures of a look the page has left are let go once those of the new look are on.
TEST_F(NewTabWindowTest, AStartPageLetsGoOfThePicturesOfALookItLeft) {
  server_.Route("/", testsupport::ColouredPage("Accueil", "#fff"));
  MainWindow* window = Open(server_.URL("/"));
  WaitLoaded(window, server_.URL("/"));
  BrowserTab* tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  const std::string picture =
      "getComputedStyle(document.querySelector('.card')).backgroundImage.match(/blob:[^)\"']+/)";
  ASSERT_TRUE(WaitUntil([&] { return Js(tab, "!!(" + picture + ")") == "true"; }));
  const std::string old = Js(tab, picture + "[0]");
  Js(tab, "CFG.bg='dawn';applyTheme();1");
  ASSERT_TRUE(WaitUntil([&] { return Js(tab, "(" + picture + "||[''])[0]") != old; }));
  // A picture let go no longer reads.
  Js(tab, "window.OLD='';fetch('" + old + "').then(function(){OLD='kept'},function(){OLD='gone'});1");
  ASSERT_TRUE(WaitUntil([&] { return Js(tab, "OLD") != ""; }));
  EXPECT_EQ(Js(tab, "OLD"), "gone");
  Js(tab, "window.NOW='';fetch(" + picture + "[0]).then(function(){NOW='kept'},function(){NOW='gone'});1");
  ASSERT_TRUE(WaitUntil([&] { return Js(tab, "NOW") != ""; }));
  EXPECT_EQ(Js(tab, "NOW"), "kept");
}

// A window opened with an address runs that page alone; once it has come and drawn, the window keeps a
// start page ready, which its first new tab already takes as it is, and so does each one after; a ready
// page takes the user's data changed meanwhile by a message, and is left when more of the page changed.
TEST_F(NewTabWindowTest, AWindowKeepsAStartPageReadyOnceItsFirstPageHasComeAndANewTabTakesIt) {
  server_.Route("/", testsupport::ColouredPage("Accueil", "#fff"));
  const std::string start = OwnPage::FileURL(NewTabPage::kFileName);
  MainWindow* window = Open(server_.URL("/"));
  WaitLoaded(window, server_.URL("/"));
  EXPECT_EQ(window->CurrentTab()->BeginCount(), 1);  // its first document is the address
  EXPECT_EQ(MainWindowProbe::ReadyStartPage(*window), nullptr);
  EXPECT_FALSE(platform::WebView::SpareProcessReady());

  // Made as soon as the page has come and the program is calm, long before the page's picture
  // is taken (1.4 s on): a new tab a second after the start already finds it.
  for (int waited = 0; waited < 1000 && !MainWindowProbe::ReadyStartPage(*window); waited += 100) clock_.Advance(100);
  BrowserTab* ready = MainWindowProbe::ReadyStartPage(*window);
  ASSERT_TRUE(ready);
  ASSERT_TRUE(WaitUntil([&] { return Loaded(ready, start) && Js(ready, "FIRST") == "false"; }));
  window->NewTab("");
  EXPECT_EQ(window->CurrentTab(), ready);
  EXPECT_TRUE(Loaded(ready, start));  // shown as it is: nothing to wait for
  EXPECT_EQ(ready->BeginCount(), 1);
  EXPECT_EQ(MainWindowProbe::ReadyStartPage(*window), nullptr);

  // The next one, made after this take; a favorite added since is a new tile of the same page.
  clock_.Advance(1000);
  ready = MainWindowProbe::ReadyStartPage(*window);
  ASSERT_TRUE(ready);
  ASSERT_TRUE(WaitUntil([&] { return Loaded(ready, start); }));
  testsupport::Favs().Add("Exemple", "https://example.test/", "");
  BrowserTab* tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab, ready);
  EXPECT_EQ(tab->BeginCount(), 1);
  EXPECT_TRUE(WaitUntil([&] { return Js(tab, "document.querySelectorAll('a.tile').length") == "1"; }));

  // Settings changed elsewhere change more than the data: the ready page is left.
  clock_.Advance(1000);
  ready = MainWindowProbe::ReadyStartPage(*window);
  ASSERT_TRUE(ready);
  ASSERT_TRUE(WaitUntil([&] { return Loaded(ready, start); }));
  const auto ready_id = ready->State().Id;
  Settings::Tabs().NewTabConfig = "clock=0";
  tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_NE(tab->State().Id, ready_id);
  EXPECT_EQ(Js(tab, "CFG.clock"), "0");
}

// A start page kept out of sight holds no focused field, which would redraw it each time the window goes to the
// back or comes to the front; the field has the focus once the page is taken.
TEST_F(NewTabWindowTest, AReadyStartPageFocusesItsFieldOnlyOnceTaken) {
  server_.Route("/", testsupport::ColouredPage("Accueil", "#fff"));
  const std::string start = OwnPage::FileURL(NewTabPage::kFileName);
  MainWindow* window = Open(server_.URL("/"));
  WaitLoaded(window, server_.URL("/"));
  for (int waited = 0; waited < 1000 && !MainWindowProbe::ReadyStartPage(*window); waited += 100) clock_.Advance(100);
  BrowserTab* ready = MainWindowProbe::ReadyStartPage(*window);
  ASSERT_TRUE(ready);
  ASSERT_TRUE(WaitUntil([&] { return Loaded(ready, start) && Js(ready, "FIRST") == "false"; }));
  // A few turns of its loop, where a focus asked for by the document itself would have taken hold (a
  // page waiting hidden has no rendering steps).
  Js(ready, "setTimeout(function(){setTimeout(function(){window.twoTurns=1})});1");
  ASSERT_TRUE(WaitUntil([&] { return Js(ready, "String(window.twoTurns)") == "1"; }));
  EXPECT_EQ(Js(ready, "document.activeElement.tagName"), "BODY");

  window->NewTab("");
  ASSERT_EQ(window->CurrentTab(), ready);
  EXPECT_TRUE(WaitUntil([&] { return Js(ready, "document.activeElement.id") == "q"; }))
      << Js(ready, "document.activeElement.tagName");
}

// Until its first page has answered, a window opened with an address is not calm, however still the
// program is meanwhile (a web process starting on a busy machine uses little): a start page made then
// would load ahead of that page.
TEST_F(NewTabWindowTest, AWindowWhoseFirstPageHasNotAnsweredYetMakesNoStartPageAhead) {
  testsupport::Response held = testsupport::ColouredPage("Accueil", "#fff");
  held.delay_ms = 8000;  // on the virtual clock
  server_.Route("/", held);
  MainWindow* window = Open(server_.URL("/"));
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/") == 1; }));
  for (int waited = 0; waited < 7000; waited += 100) {
    clock_.Advance(100);
    ASSERT_EQ(MainWindowProbe::ReadyStartPage(*window), nullptr) << "made " << waited + 100 << " ms on";
  }
  EXPECT_FALSE(platform::WebView::SpareProcessReady());
  clock_.Advance(1000);
  WaitLoaded(window, server_.URL("/"));
  for (int waited = 0; waited < 1000 && !MainWindowProbe::ReadyStartPage(*window); waited += 100) clock_.Advance(100);
  EXPECT_TRUE(MainWindowProbe::ReadyStartPage(*window));
}

}  // namespace

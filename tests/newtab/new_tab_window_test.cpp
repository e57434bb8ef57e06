// The new-tab page in a real window: what a new tab shows, a tile opening its
// site, and the page settings, set by script or through the customise sheet,
// kept across new tabs and a restart.
#include <gtest/gtest.h>

#include <string>

#include "addressbar/habits.h"
#include "core/history_store.h"
#include "core/settings.h"
#include "favorites/favorites_store.h"
#include "newtab/new_tab_page.h"
#include "newtab/weather_services.h"
#include "support/temp_home.h"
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
    Settings::ClearFavorites();
    Settings::HistURLs.clear();
    Settings::HistTitles.clear();
    Settings::HistTimes.clear();
    Settings::ShowWeather = false;
    // The weather services are the test's server.
    WeatherServices::Geocoding = WeatherServices::IpLocation = WeatherServices::Forecast = server_.URL("");
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    WeatherServices::Reset();
    Settings::ShowWeather = false;
    Habits::testing::Reset();
    Settings::ClearFavorites();
  }

  // Opens a new tab and waits until it shows the new-tab page with its script run.
  BrowserTab* NewTabPage(MainWindow* window) {
    window->NewTab("");
    BrowserTab* tab = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      tab = window->CurrentTab();
      return tab && Loaded(tab, MainWindow::PageFileURL(NewTabPage::kFileName)) &&
             Js(tab, "FIRST") == "false";
    }));
    return tab;
  }
  static std::string Js(BrowserTab* tab, const std::string& script) {
    return RunScriptText(tab->Web(), script);
  }
};

TEST_F(NewTabWindowTest, ANewTabShowsTheStartPageAndATileOpensItsSite) {
  Settings::AddFavorite("Exemple", "https://example.test/", "");
  MainWindow* window = Open(server_.URL("/"));
  BrowserTab* tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->PageTitle, "Nouvel onglet");
  EXPECT_EQ(Js(tab,
               "[clock.textContent!='',hello.textContent!='',!!q,document.querySelectorAll('a.tile').length,"
               "document.querySelectorAll('.card').length].join()"),
            "true,true,true,1,3");
  Js(tab, "document.querySelector('a.tile').click();1");
  // Page commands and typed addresses run on the window's timers, here the virtual clock. The
  // made-up site does not answer: the tab ends on the error page for it (or its "www." form).
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    const std::string& failed = tab->ErrorForURL;
    return failed.rfind("https://", 0) == 0 && failed.find("example.test/") != std::string::npos;
  })) << tab->PageURL
      << " " << tab->ErrorForURL;
}

TEST_F(NewTabWindowTest, PageSettingsSurviveANewTabAndARestart) {
  MainWindow* window = Open(server_.URL("/"));
  BrowserTab* tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  Js(tab, "CFG.bg='dawn';CFG.cards='tip,recent,downloads,weather';persist();1");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    return Settings::NewTabConfig.find("bg=dawn") != std::string::npos;
  }));
  EXPECT_EQ(Settings::NewTabConfig,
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
  const std::string kept = Settings::NewTabConfig;
  Settings::NewTabConfig.clear();
  Settings::Loaded = false;
  Settings::Load();
  EXPECT_EQ(Settings::NewTabConfig, kept);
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
  Settings::AddFavorite("Exemple", "https://example.test/", "");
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
      return Settings::NewTabConfig.find(step.stored) != std::string::npos;
    })) << step.script << " stored " << Settings::NewTabConfig;
  }
  EXPECT_FALSE(Settings::ShowWeather);
  Js(tab, "sbody.querySelector('[data-a=\"card:weather\"]').click();1");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    return Settings::ShowWeather;
  }));
  const std::string stored =
      "cards=recent,downloads,!tip,weather;clock=0;date=1;hello=1;h12=1;favs=0;bg=dawn;anim=0;drift=0;"
      "city=Namur BE;unit=c;tord=";
  EXPECT_EQ(Settings::NewTabConfig, stored);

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
  Settings::NewTabConfig.clear();
  Settings::ShowWeather = false;
  Settings::Loaded = false;
  Settings::Load();
  EXPECT_EQ(Settings::NewTabConfig, stored);
  EXPECT_TRUE(Settings::ShowWeather);
  tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_TRUE(WaitUntil([&] { return Js(tab, page) == shown; })) << Js(tab, page);
}

}  // namespace

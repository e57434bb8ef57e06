// The new-tab page's weather card in a web view, with the three weather
// services played by the test's own server: a city's weather and its scene,
// the connection's place, the kept reply, the failure texts and the look of
// the card beside the open customise sheet.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "core/loc.h"
#include "core/page_file.h"
#include "core/settings_language.h"
#include "newtab/new_tab_page.h"
#include "newtab/weather_services.h"
#include "platform/appearance.h"
#include "platform/picture.h"
#include "support/loopback_server.h"
#include "support/page_view.h"
#include "support/profile_stores.h"

namespace {

using testsupport::Request;
using testsupport::Response;

// What a public weather service sends: JSON open to every origin.
Response Json(const std::string& body, int delay_ms = 0) {
  Response r;
  r.content_type = "application/json; charset=utf-8";
  r.body = body;
  r.headers = {{"Access-Control-Allow-Origin", "*"}};
  r.delay_ms = delay_ms;
  return r;
}

std::string Forecast(const std::string& temperature, int code, int day) {
  return "{\"current\":{\"temperature_2m\":" + temperature + ",\"weather_code\":" + std::to_string(code) +
         ",\"is_day\":" + std::to_string(day) +
         "},\"daily\":{\"temperature_2m_max\":[24.2,20],\"temperature_2m_min\":[11.6,9]}}";
}

class NewTabWeatherTest : public testsupport::PageViewTest {
 protected:
  NewTabWeatherTest() : PageViewTest({1600, 900}) {}  // wide enough for the card beside the sheet

  void SetUp() override {
    PageViewTest::SetUp();
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    WeatherServices::Reset();
    WeatherServices::Geocoding = WeatherServices::IpLocation = WeatherServices::Forecast = server_.URL("");
    server_.Route("/v1/search", [](const Request& r) {
      if (r.query.find("name=Nowhere") != std::string::npos) return Json("{\"results\":[]}");
      // The first of two quick cities answers last.
      if (r.query.find("name=Slow") != std::string::npos)
        return Json("{\"results\":[{\"latitude\":1,\"longitude\":1,\"name\":\"Slow\"}]}", 1500);
      if (r.query.find("name=Fast") != std::string::npos)
        return Json("{\"results\":[{\"latitude\":2,\"longitude\":2,\"name\":\"Fast\"}]}");
      return Json("{\"results\":[{\"latitude\":50.47,\"longitude\":4.87,\"name\":\"Namur\"}]}");
    });
    server_.Route("/v1/ip/geo.json",
                  Json("{\"latitude\":\"50.8\",\"longitude\":\"4.3\",\"city\":\"Bruxelles\"}"));
    server_.Route("/v1/forecast", [this](const Request&) { return forecast_; });
    web_->OnNavigation = [](const platform::NavigationRequest& r) {
      return r.url.rfind("file:", 0) == 0 ? platform::PolicyDecision::Allow
                                          : platform::PolicyDecision::Cancel;
    };
  }
  void TearDown() override {
    WeatherServices::Reset();
    Loc::testing::Reset();
    platform::SetAppLook(platform::AppLook::Light);
    PageViewTest::TearDown();
  }

  void Show(const std::string& config, bool weather = true) {
    NewTabPage::Inputs inputs;
    inputs.weather = weather;
    inputs.config = config;
    const std::string url =
        PageFile::Write(NewTabPage::kFileName, NewTabPage::Fill(NewTabPage::Template(), testsupport::Favs(), inputs));
    ASSERT_FALSE(url.empty());
    LoadURL(url);
  }
  // Waits until the weather block holds its weather or a message; its text then.
  std::string Shown() {
    std::string text;
    WaitUntil([&] {
      text = Js("var w=document.querySelector('#wb .wx, #wb .empty');w?w.textContent:''");
      return !text.empty();
    });
    return text;
  }
  // The page's picture once every change of look has run its course, left in
  // the build folder for a look by eye.
  void Picture(const std::string& name) {
    ASSERT_TRUE(WaitUntil([&] {
      return Js("document.getAnimations().filter(function(a){return a instanceof CSSTransition}).length") ==
             "0";
    }));
    std::optional<platform::Picture> shot;
    bool done = false;
    web_->Snapshot(0, [&](std::optional<platform::Picture> p) {
      shot = std::move(p);
      done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    ASSERT_TRUE(shot.has_value());
    std::ofstream(std::string(DORV_BINARY_DIR) + "/" + name, std::ios::binary) << shot->EncodePNG();
  }

  testsupport::LoopbackServer server_;
  Response forecast_ = Json(Forecast("21.5", 0, 1));
};

TEST_F(NewTabWeatherTest, ACityShowsItsWeatherAndSceneInBothLooks) {
  Show("city=Namur");
  EXPECT_EQ(Shown(), "22°Ciel dégagé · NamurMax 24° · Min 12°");
  EXPECT_EQ(Js("wc.getAttribute('data-w')+'|'+document.querySelectorAll('#wb .sc .rays line').length"),
            "clear|12");
  // The tint fades in behind the card's content.
  EXPECT_TRUE(WaitUntil([&] { return Js("getComputedStyle(wc,':before').opacity") == "1"; }));

  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].query, "name=Namur&count=1&language=fr");
  EXPECT_EQ(
      requests[1].query,
      "latitude=50.47&longitude=4.87&current=temperature_2m,weather_code,is_day&daily=temperature_2m_max,"
      "temperature_2m_min&timezone=auto");
  // A file page asks with the opaque origin, and the services' open answer lets it read the reply.
  for (const Request& r : requests)
    EXPECT_EQ(r.headers.count("origin") ? r.headers.at("origin") : "", "null");

  Js("cz.click();1");
  ASSERT_TRUE(WaitUntil([&] { return Js("getComputedStyle(sheet).opacity") == "1"; }));
  Picture("newtab_weather_light.png");
  platform::SetAppLook(platform::AppLook::Dark);
  ASSERT_TRUE(WaitUntil([&] { return Js("document.body.className") == "t-night"; }));
  EXPECT_TRUE(
      WaitUntil([&] { return Js("getComputedStyle(sheet).backgroundColor") == "rgba(28, 28, 36, 0.86)"; }));
  Picture("newtab_weather_dark.png");
}

TEST_F(NewTabWeatherTest, WithoutACityTheConnectionsPlaceIsUsedAndTheReplyIsKept) {
  forecast_ = Json(Forecast("-2.5", 2, 0));
  Show("");
  EXPECT_EQ(Shown(), "-2°Éclaircies · BruxellesMax 24° · Min 12°");
  EXPECT_EQ(Js("wc.getAttribute('data-w')"), "cloud");  // partly cloudy by night
  EXPECT_EQ(server_.RequestCount("/v1/ip/geo.json"), 1u);
  EXPECT_EQ(server_.Requests().back().query.rfind("latitude=50.8&longitude=4.3&", 0), 0u);

  // A redraw after another change asks nothing; another unit asks again.
  Js("CFG.bg='calm';renderCards();1");
  EXPECT_EQ(Js("document.querySelector('#wb .wx').textContent"),
            "-2°Éclaircies · BruxellesMax 24° · Min 12°");
  Js("CFG.unit='f';renderCards();1");
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/v1/forecast") == 2; }));
  EXPECT_NE(server_.Requests().back().query.find("&timezone=auto&temperature_unit=fahrenheit"),
            std::string::npos);
  EXPECT_EQ(server_.RequestCount("/v1/search"), 0u);

  // Without the weather setting nothing is asked, even with the card in the list.
  Show("", false);
  EXPECT_EQ(Js("!!window.wb+'|'+WXTOKEN"), "false|0");
  EXPECT_EQ(server_.RequestCount("/v1/forecast"), 2u);
}

TEST_F(NewTabWeatherTest, AServiceThatFailsOrNeverAnswersLeavesTheCardInItsFailureState) {
  const int answer_within_ms = WeatherServices::TimeoutMs;
  std::string closed;
  {
    testsupport::LoopbackServer gone;
    closed = gone.URL("");
  }
  Response silent = Json("");
  silent.never_answer = true;
  Response broken = Json("{\"current\":");
  Response failing = Json("{}");
  failing.status = 500;
  Response no_origin = Json(Forecast("3", 0, 1));
  no_origin.headers.clear();
  const std::string unavailable = "Météo indisponible pour le moment.";
  const struct {
    std::string what, config;
    Response forecast;
    bool unreachable;
    std::string shown;
  } cases[] = {
      {"unknown city", "city=Nowhere", Json("{}"), false,
       "Ville introuvable. Vérifiez son nom dans Personnaliser."},
      {"no answer", "city=Namur", silent, false, unavailable},
      {"no server", "city=Namur", Json("{}"), true, unavailable},
      {"server error", "", failing, false, unavailable},
      {"not JSON", "", broken, false, unavailable},
      {"closed to other origins", "", no_origin, false, unavailable},
      {"no current weather", "", Json("{\"daily\":{}}"), false, unavailable},
  };
  for (const auto& c : cases) {
    forecast_ = c.forecast;
    // Half a second, instead of ten, for the service that never answers; a
    // loaded machine may take longer than that for the others' answers.
    WeatherServices::TimeoutMs = c.forecast.never_answer ? 500 : answer_within_ms;
    WeatherServices::Forecast = c.unreachable ? closed : server_.URL("");
    Show(c.config);
    EXPECT_EQ(Shown(), c.shown) << c.what;
    EXPECT_EQ(Js("WXKEY+'|'+WXHTML+'|'+wc.hasAttribute('data-w')"), "||false") << c.what;
  }
}

TEST_F(NewTabWeatherTest, OnlyTheLatestCityReachesTheCard) {
  Show("city=Slow");
  Js("CFG.city='Fast';WXKEY='';renderCards();1");
  EXPECT_EQ(Shown(), "22°Ciel dégagé · FastMax 24° · Min 12°");
  // The slow city's forecast comes later and is dropped.
  ASSERT_TRUE(WaitUntil([&] {
    return Js("performance.getEntriesByType('resource').filter(function(e){return "
              "e.name.indexOf('/v1/forecast')>0&&e.responseEnd>0}).length") == "2";
  }));
  EXPECT_TRUE(WaitUntil([&] { return Js("WXTOKEN") == "2"; }));
  EXPECT_EQ(Js("document.querySelector('#wb .wx').textContent+'|'+WXKEY"),
            "22°Ciel dégagé · FastMax 24° · Min 12°|Fast|c");
}

}  // namespace

#include "newtab/weather_services.h"

#include "core/script_literal.h"

namespace WeatherServices {
namespace {

constexpr const char* kGeocoding = "https://geocoding-api.open-meteo.com";
constexpr const char* kIpLocation = "https://get.geojs.io";
constexpr const char* kForecast = "https://api.open-meteo.com";
constexpr int kTimeoutMs = 10000;

}  // namespace

std::string Geocoding = kGeocoding;
std::string IpLocation = kIpLocation;
std::string Forecast = kForecast;
int TimeoutMs = kTimeoutMs;

std::string PageLiteral() {
  return "{geo:" + Js::BreaksAsSpacesInPage(Geocoding) + ",ip:" + Js::BreaksAsSpacesInPage(IpLocation) +
         ",cast:" + Js::BreaksAsSpacesInPage(Forecast) +
         ",wait:" + std::to_string(TimeoutMs > 0 ? TimeoutMs : kTimeoutMs) + "}";
}

void Reset() {
  Geocoding = kGeocoding;
  IpLocation = kIpLocation;
  Forecast = kForecast;
  TimeoutMs = kTimeoutMs;
}

}  // namespace WeatherServices

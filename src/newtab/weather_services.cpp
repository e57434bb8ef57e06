#include "newtab/weather_services.h"

#include "core/own_page.h"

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
  return "{geo:" + OwnPage::JSData(Geocoding) + ",ip:" + OwnPage::JSData(IpLocation) +
         ",cast:" + OwnPage::JSData(Forecast) +
         ",wait:" + std::to_string(TimeoutMs > 0 ? TimeoutMs : kTimeoutMs) + "}";
}

void Reset() {
  Geocoding = kGeocoding;
  IpLocation = kIpLocation;
  Forecast = kForecast;
  TimeoutMs = kTimeoutMs;
}

}  // namespace WeatherServices

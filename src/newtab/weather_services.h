#pragma once
// The three outside services that the new-tab page's weather card asks
// itself: scheme and host of each, without a final "/", and how long the page
// waits for any one reply. Run-wide values, never written; tests point them
// at their own server.

#include <string>

namespace WeatherServices {

extern std::string Geocoding;   // city name to coordinates: "/v1/search"
extern std::string IpLocation;  // the connection's place: "/v1/ip/geo.json"
extern std::string Forecast;    // "/v1/forecast"
extern int TimeoutMs;           // per request; the card then shows its failure text

// The page's script literal for them: {geo:'…',ip:'…',cast:'…',wait:N}.
std::string PageLiteral();

// Back to the public services and the usual time-out.
void Reset();

}  // namespace WeatherServices

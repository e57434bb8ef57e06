#pragma once
// The settings of one area, read as Settings::Browsing().Name. What a page opens with: the home page, the start,
// the search engine and its suggestions, the zoom and the user agent. A new setting of the area goes here and in
// the settings table (settings_table.cpp); only the code that includes this header is built again.

#include <string>

namespace Settings {

struct BrowsingSettings {
  std::string HomeURL;                     // "home"
  std::string EngineName;                  // "engine"
  double DefaultZoom{};                    // "zoom"
  std::string Startup;                     // "startup": "restore" or anything else for home
  std::string UserAgentChoice;             // "ua"
  bool SuggestEnabled{};                   // "suggest"
};

// In the settings of the profile in use (setting_values.h).
BrowsingSettings& Browsing();

}  // namespace Settings

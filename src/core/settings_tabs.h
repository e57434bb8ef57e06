#pragma once
// The settings of one area, read as Settings::Tabs().Name. The tabs' sleep and the new tab page. A new setting
// of the area goes here and in the settings table (settings_table.cpp); only the code that includes this header
// is built again.

#include <string>

namespace Settings {

struct TabSettings {
  bool TabSleep{};                         // "tabsleep"
  int TabSleepMinutes{};                   // "tabsleepmin", 1..240
  bool ShowWeather{};                      // "weather"
  std::string NewTabConfig;                // "ntcfg"
};

// In the settings of the profile in use (setting_values.h).
TabSettings& Tabs();

}  // namespace Settings

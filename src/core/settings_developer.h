#pragma once
// The settings of one area, read as Settings::Developer().Name. The developer's menu and the pages' inspection.
// A new setting of the area goes here and in the settings table (settings_table.cpp); only the code that
// includes this header is built again.

namespace Settings {

struct DeveloperSettings {
  bool ShowDevMenu{};                      // "devmenu"
  bool AllowInspection{};                  // "inspect"
};

// In the settings of the profile in use (setting_values.h).
DeveloperSettings& Developer();

}  // namespace Settings

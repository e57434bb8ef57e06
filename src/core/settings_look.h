#pragma once
// The settings of one area, read as Settings::Look().Name. How the windows look: the favorites bar, the glass,
// the theme, the title bar, the toolbar's buttons and the last window's frame. A new
// setting of the area goes here and in the settings table (settings_table.cpp); only the code that includes this
// header is built again.

#include <string>

namespace Settings {

struct LookSettings {
  bool ShowFavBar{};                       // "favbar"
  bool GlassEffect{};                      // "glass"
  std::string ThemeMode;                   // "theme": "dark", "light" or "auto"
  bool IntegratedTitleBar{};               // "titlebar"
  std::string ToolbarItems;                // "toolbar"
  int WinLeft = 0, WinTop = 0, WinWidth = 0, WinHeight = 0;  // "winframe"
};

// In the settings of the profile in use (setting_values.h).
LookSettings& Look();

}  // namespace Settings

#pragma once
// The settings of one area, read as Settings::Updates().Name. The program's own updates. A new setting of the
// area goes here and in the settings table (settings_table.cpp); only the code that includes this header is
// built again.

#include <string>

namespace Settings {

struct UpdateSettings {
  bool AutoUpdate{};                       // "autoupd"
  double LastUpdateCheck{};                // "lastupd", seconds since 1970
  std::string SkippedVersion;              // "skipver"
};

// In the settings of the profile in use (setting_values.h).
UpdateSettings& Updates();

}  // namespace Settings

#pragma once
// The settings of one area, read as Settings::Privacy().Name. What is kept of the user's visits and what pages
// may do: the history, the blocking, the secure-only loads, the questions of sites and the vault's lock. A new
// setting of the area goes here and in the settings table (settings_table.cpp); only the code that includes this
// header is built again.

#include <string>

namespace Settings {

struct PrivacySettings {
  bool KeepHistory{};                      // "keephist"
  bool BlockAds{};                         // "blockads"
  bool HttpsOnly{};                        // "httpsonly"
  bool NotifyAsk{};                        // "notifask"
  int VaultLockMinutes{};                  // "vaultlock", at least 1
  std::string NeverSave;                   // "nosave": lower-case hosts joined by ","
};

// In the settings of the profile in use (setting_values.h).
PrivacySettings& Privacy();

}  // namespace Settings

#pragma once
// The settings of one area, read as Settings::SyncChoices().Name. What the settings sync exchanges with the
// user's other machines. A new setting of the area goes here and in the settings table (settings_table.cpp);
// only the code that includes this header is built again.

namespace Settings {

struct SyncSettings {
  bool SyncFavs{};                         // "syncfavs"
  bool SyncVault{};                        // "syncvault"
  bool SyncHist{};                         // "synchist"
  bool SyncNotes{};                        // "syncnotes"
  bool SyncPrefs{};                        // "syncprefs"
};

// In the settings of the profile in use (setting_values.h).
SyncSettings& SyncChoices();

}  // namespace Settings

#pragma once
// A reader of the settings: the user's settings of the profile in use, one
// setting read as Settings::Current().Name. The store that reads and writes
// them, the settings file and the data folder are settings.h's; what most
// code needs is only this.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Settings {

// The persisted settings of one profile, in the order of the settings file. A
// new one has the defaults of the settings table (settings_table.h), which
// also gives each one's key and reading rule.
struct Values {
  Values();

  std::string HomeURL;                     // "home"
  std::string EngineName;                  // "engine"
  double DefaultZoom{};                    // "zoom"
  std::string Startup;                     // "startup": "restore" or anything else for home
  std::string DownloadFolderPath;          // "dlfolder"
  bool AskWhereToSave{};                   // "askdl"
  bool ShowDownloadsOnStart{};             // "showdl"
  bool NotifyDownloads{};                  // "notifydl"
  bool KeepHistory{};                      // "keephist"
  bool ShowFavBar{};                       // "favbar"
  std::string UserAgentChoice;             // "ua"
  bool GlassEffect{};                      // "glass"
  std::string ThemeMode;                   // "theme": "dark", "light" or "auto"
  bool IntegratedTitleBar{};               // "titlebar"
  bool ShowDevMenu{};                      // "devmenu"
  bool AllowInspection{};                  // "inspect"
  bool ShowWeather{};                      // "weather"
  std::string NewTabConfig;                // "ntcfg"
  bool AutoUpdate{};                       // "autoupd"
  bool BlockAds{};                         // "blockads"
  bool HttpsOnly{};                        // "httpsonly"
  bool TabSleep{};                         // "tabsleep"
  bool NotifyAsk{};                        // "notifask"
  int TabSleepMinutes{};                   // "tabsleepmin", 1..240
  std::string ToolbarItems;                // "toolbar"
  bool PrintHeaders{};                     // "prhead"
  bool PrintBackgrounds{};                 // "prbg"
  bool SyncFavs{};                         // "syncfavs"
  bool SyncVault{};                        // "syncvault"
  bool SyncHist{};                         // "synchist"
  bool SyncNotes{};                        // "syncnotes"
  bool SyncPrefs{};                        // "syncprefs"
  std::string AppLanguage;                 // "applang"
  bool SuggestEnabled{};                   // "suggest"
  int VaultLockMinutes{};                  // "vaultlock", at least 1
  std::string NeverSave;                   // "nosave": lower-case hosts joined by ","
  double LastUpdateCheck{};                // "lastupd", seconds since 1970
  std::string SkippedVersion;              // "skipver"
  int WinLeft = 0, WinTop = 0, WinWidth = 0, WinHeight = 0;  // "winframe"

  // Not a setting: whether Load has read these from the profile's files.
  bool Loaded = false;
  // Not a setting: for each synced setting of the file, the value it had when
  // last saved and when it took that value (whole seconds since 1970; 0 when
  // not known), here or on the machine it came from (synced_values.h).
  struct Change {
    std::string value;
    std::int64_t at = 0;
  };
  std::map<std::string, Change, std::less<>> Changes;
};

// The settings of the profile in use; the application points this at the
// profile's, and until then it gives a set of its own.
Values& Current();
void UseValues(std::function<Values&()> values);

}  // namespace Settings

#pragma once
// The settings store: the user's settings of the profile in use, the settings
// file "reglages.txt", the data folder and the run-wide flags of the start.
// Code reads and writes the settings through Current(); code that changes a
// persisted one calls Save and then the matching notification
// (settings_notify.h).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
};

// The settings of the profile in use; the application points this at the
// profile's, and until then it gives a set of its own.
Values& Current();
void UseValues(std::function<Values&()> values);

// ---- run-wide state, never written ----
// A run opens the saved session and the pinned tabs in its first browser
// window only, whichever windows follow; the download log is a developer
// switch for this run alone.
extern bool SessionRestored;
extern bool PinnedRestored;
extern bool DownloadLog;

// Reads the settings file and the stores that hang on it, once per profile;
// the stores above the core and the look follow through the loaded hook.
void Load();
// Writes the settings file whole (nothing in a web-app process) and tells the
// settings-written hook (the settings sync). False when the file could not be
// written; the old file then stays as it was.
bool Save();

// "RezuVid" in the data root, created when missing; looked up on every call.
std::filesystem::path DataFolder();
// Where downloads go when the user is not asked.
std::filesystem::path DownloadFolder();

// TAB, LF and CR become spaces, then white space at both ends goes.
std::string Clean(std::string_view text);

}  // namespace Settings

#include "core/history_store.h"
#include "core/list_files.h"
#include "core/settings_notify.h"
#include "core/site_lists.h"
#include "core/synced_values.h"
#include "core/user_agents.h"

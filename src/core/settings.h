#pragma once
// The settings store: every user setting as a field with its default, the
// settings file "reglages.txt", the data folder and the hand-over fields by
// which code that opens a main window tells it what to show. Fields are plain
// module state, read and written directly; code that changes a persisted
// setting calls Save and then the matching notification (settings_notify.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Settings {

// ---- persisted, in the order of the settings file; their defaults and rules
// are in the settings table (settings_table.h) ----
extern std::string HomeURL;              // "home"
extern std::string EngineName;           // "engine"
extern double DefaultZoom;               // "zoom"
extern std::string Startup;              // "startup": "restore" or anything else for home
extern std::string DownloadFolderPath;   // "dlfolder"
extern bool AskWhereToSave;              // "askdl"
extern bool ShowDownloadsOnStart;        // "showdl"
extern bool NotifyDownloads;             // "notifydl"
extern bool KeepHistory;                 // "keephist"
extern bool ShowFavBar;                  // "favbar"
extern std::string UserAgentChoice;      // "ua"
extern bool GlassEffect;                 // "glass"
extern std::string ThemeMode;            // "theme": "dark", "light" or "auto"
extern bool IntegratedTitleBar;          // "titlebar"
extern bool ShowDevMenu;                 // "devmenu"
extern bool AllowInspection;             // "inspect"
extern bool ShowWeather;                 // "weather"
extern std::string NewTabConfig;         // "ntcfg"
extern bool AutoUpdate;                  // "autoupd"
extern bool BlockAds;                    // "blockads"
extern bool HttpsOnly;                   // "httpsonly"
extern bool TabSleep;                    // "tabsleep"
extern bool NotifyAsk;                   // "notifask"
extern int TabSleepMinutes;              // "tabsleepmin", 1..240
extern std::string ToolbarItems;         // "toolbar"
extern bool PrintHeaders;                // "prhead"
extern bool PrintBackgrounds;            // "prbg"
extern bool SyncFavs;                    // "syncfavs"
extern bool SyncVault;                   // "syncvault"
extern bool SyncHist;                    // "synchist"
extern bool SyncNotes;                   // "syncnotes"
extern bool SyncPrefs;                   // "syncprefs"
extern std::string AppLanguage;          // "applang"
extern bool SuggestEnabled;              // "suggest"
extern int VaultLockMinutes;             // "vaultlock", at least 1
extern std::string NeverSave;            // "nosave": lower-case hosts joined by ","
extern double LastUpdateCheck;           // "lastupd", seconds since 1970
extern std::string SkippedVersion;       // "skipver"
extern int WinLeft, WinTop, WinWidth, WinHeight;  // "winframe"

// ---- run-wide state, never written ----
extern bool Loaded;
extern bool SessionRestored;
extern bool PinnedRestored;
extern bool DownloadLog;

// Reads the settings file and the stores that hang on it, once per run; the
// stores above the core and the look follow through the loaded hook.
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

#include "core/settings.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/store_hooks.h"
#include "core/text.h"
#include "platform/files.h"

namespace Settings {

std::string HomeURL;
std::string EngineName = "Bing";
double DefaultZoom = 1.0;
std::string Startup = "home";
std::string DownloadFolderPath;
bool AskWhereToSave = false;
bool ShowDownloadsOnStart = true;
bool NotifyDownloads = true;
bool KeepHistory = true;
bool ShowFavBar = true;
std::string UserAgentChoice = "safari";
bool GlassEffect = false;
std::string ThemeMode = "auto";
bool IntegratedTitleBar = true;
bool ShowDevMenu = true;
bool AllowInspection = false;
bool ShowWeather = false;
std::string NewTabConfig;
bool AutoUpdate = true;
bool BlockAds = true;
bool HttpsOnly = false;
bool TabSleep = false;
bool NotifyAsk = true;
int TabSleepMinutes = 15;
std::string ToolbarItems;
bool PrintHeaders = true;
bool PrintBackgrounds = false;
bool SyncFavs = false;
bool SyncVault = false;
bool SyncHist = false;
bool SyncNotes = false;
bool SyncPrefs = false;
std::string AppLanguage;
bool SuggestEnabled = true;
int VaultLockMinutes = 5;
std::string NeverSave;
double LastUpdateCheck = 0;
std::string SkippedVersion;
int WinLeft = 0, WinTop = 0, WinWidth = 0, WinHeight = 0;

bool Loaded = false;
std::string PendingApp;
bool PendingPrivate = false;
std::string PendingDetachURL;
bool SessionRestored = false;
bool PinnedRestored = false;
bool DownloadLog = false;

namespace {

namespace fs = std::filesystem;
namespace files = platform::files;

// How a key's text is read back; the writer follows the field's type.
enum class Rule {
  Text,         // as written, empty too
  TrueOnly1,    // boolean, true only for "1"
  FalseOnly0,   // boolean, false only for "0"
  Zoom,         // number; outside 0.3..3 it becomes 1.0
  Theme,        // "dark" and "light" stay, anything else is "auto"
  SleepMinutes, // whole part, then 1..240
  LockMinutes,  // raised to at least 1, then whole part
  Number,       // a double
};

struct Key {
  const char* name;
  Rule rule;
  std::string* text = nullptr;
  bool* flag = nullptr;
  double* number = nullptr;
  int* whole = nullptr;
};

const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = {
      {"home", Rule::Text, &HomeURL},
      {"engine", Rule::Text, &EngineName},
      {"zoom", Rule::Zoom, nullptr, nullptr, &DefaultZoom},
      {"startup", Rule::Text, &Startup},
      {"dlfolder", Rule::Text, &DownloadFolderPath},
      {"askdl", Rule::TrueOnly1, nullptr, &AskWhereToSave},
      {"showdl", Rule::TrueOnly1, nullptr, &ShowDownloadsOnStart},
      {"notifydl", Rule::TrueOnly1, nullptr, &NotifyDownloads},
      {"keephist", Rule::TrueOnly1, nullptr, &KeepHistory},
      {"favbar", Rule::TrueOnly1, nullptr, &ShowFavBar},
      {"ua", Rule::Text, &UserAgentChoice},
      {"glass", Rule::TrueOnly1, nullptr, &GlassEffect},
      {"theme", Rule::Theme, &ThemeMode},
      {"titlebar", Rule::TrueOnly1, nullptr, &IntegratedTitleBar},
      {"devmenu", Rule::TrueOnly1, nullptr, &ShowDevMenu},
      {"inspect", Rule::TrueOnly1, nullptr, &AllowInspection},
      {"weather", Rule::TrueOnly1, nullptr, &ShowWeather},
      {"ntcfg", Rule::Text, &NewTabConfig},
      {"autoupd", Rule::FalseOnly0, nullptr, &AutoUpdate},
      {"blockads", Rule::FalseOnly0, nullptr, &BlockAds},
      {"httpsonly", Rule::TrueOnly1, nullptr, &HttpsOnly},
      {"tabsleep", Rule::TrueOnly1, nullptr, &TabSleep},
      {"notifask", Rule::TrueOnly1, nullptr, &NotifyAsk},
      {"tabsleepmin", Rule::SleepMinutes, nullptr, nullptr, nullptr, &TabSleepMinutes},
      {"toolbar", Rule::Text, &ToolbarItems},
      {"prhead", Rule::FalseOnly0, nullptr, &PrintHeaders},
      {"prbg", Rule::TrueOnly1, nullptr, &PrintBackgrounds},
      {"syncfavs", Rule::TrueOnly1, nullptr, &SyncFavs},
      {"syncvault", Rule::TrueOnly1, nullptr, &SyncVault},
      {"synchist", Rule::TrueOnly1, nullptr, &SyncHist},
      {"syncnotes", Rule::TrueOnly1, nullptr, &SyncNotes},
      {"syncprefs", Rule::TrueOnly1, nullptr, &SyncPrefs},
      {"applang", Rule::Text, &AppLanguage},
      {"suggest", Rule::FalseOnly0, nullptr, &SuggestEnabled},
      {"vaultlock", Rule::LockMinutes, nullptr, nullptr, nullptr, &VaultLockMinutes},
      {"nosave", Rule::Text, &NeverSave},
      {"lastupd", Rule::Number, nullptr, nullptr, &LastUpdateCheck},
      {"skipver", Rule::Text, &SkippedVersion},
  };
  return keys;
}

void ApplyRead(const Key& key, const std::string& value) {
  switch (key.rule) {
    case Rule::Text:
      *key.text = value;
      break;
    case Rule::TrueOnly1:
      *key.flag = value == "1";
      break;
    case Rule::FalseOnly0:
      *key.flag = value != "0";
      break;
    case Rule::Zoom: {
      double z = Numbers::Val(value);
      *key.number = (z < 0.3 || z > 3) ? 1.0 : z;
      break;
    }
    case Rule::Theme:
      // Stored as written: "Dark" counts as dark.
      *key.text = (Text::EqualsNoCase(value, "dark") || Text::EqualsNoCase(value, "light")) ? value : "auto";
      break;
    case Rule::SleepMinutes:
      *key.whole = std::clamp(Numbers::WholePart(Numbers::Val(value)), 1, 240);
      break;
    case Rule::LockMinutes:
      *key.whole = Numbers::WholePart(std::max(1.0, Numbers::Val(value)));
      break;
    case Rule::Number:
      *key.number = Numbers::Val(value);
      break;
  }
}

std::string Written(const Key& key) {
  if (key.text) return *key.text;
  if (key.flag) return *key.flag ? "1" : "0";
  if (key.number) return Numbers::Str(*key.number);
  return Numbers::Str(*key.whole);
}

void ReadFrame(const std::string& value) {
  auto parts = Text::Split(value, ',');
  if (parts.size() != 4) return;
  WinLeft = Numbers::WholePart(Numbers::Val(parts[0]));
  WinTop = Numbers::WholePart(Numbers::Val(parts[1]));
  WinWidth = Numbers::WholePart(Numbers::Val(parts[2]));
  WinHeight = Numbers::WholePart(Numbers::Val(parts[3]));
}

}  // namespace

void Load() {
  if (Loaded) return;
  Loaded = true;  // first, so that a failed load is not tried again

  std::vector<std::string> keys, values;
  LoadList("reglages.txt", keys, values);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (Text::EqualsNoCase(keys[i], "winframe")) {
      ReadFrame(values[i]);
      continue;
    }
    for (const auto& key : Keys()) {
      if (Text::EqualsNoCase(keys[i], key.name)) {
        ApplyRead(key, values[i]);
        break;
      }
    }
  }

  LoadPinned();
  LoadSiteZoom();
  if (KeepHistory) {
    LoadHistory();
  }
  TellLoaded();
}

bool Save() {
  if (InWebAppProcess()) return true;
  std::vector<std::string> keys, values;
  for (const auto& key : Keys()) {
    keys.push_back(key.name);
    values.push_back(Written(key));
  }
  if (WinWidth > 0 && WinHeight > 0) {
    keys.push_back("winframe");
    values.push_back(Numbers::Str(WinLeft) + "," + Numbers::Str(WinTop) + "," + Numbers::Str(WinWidth) + "," +
                     Numbers::Str(WinHeight));
  }
  bool written = SaveList("reglages.txt", keys, values);
  TellSettingsWritten();
  return written;
}

fs::path DataFolder() {
  fs::path root = files::DataRoot();
  fs::path folder = root / "RezuVid";
  if (!files::Exists(folder)) {
    fs::path older = root / "NavigateurQelvo";
    if (files::IsDirectory(older)) files::Move(older, folder);
  }
  // The folder holds the user's history and logins: for the user's eyes only.
  if (!files::IsDirectory(folder)) files::MakeFolder(folder, true);
  return folder;
}

fs::path DownloadFolder() {
  if (!DownloadFolderPath.empty()) {
    std::error_code ec;  // a link is followed to its folder
    if (fs::is_directory(fs::path(DownloadFolderPath), ec)) return fs::path(DownloadFolderPath);
  }
  fs::path downloads = files::DownloadsFolder();
  if (files::IsDirectory(downloads)) return downloads;
  return files::DesktopFolder();
}

std::string Clean(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return Text::Trim(out);
}

}  // namespace Settings

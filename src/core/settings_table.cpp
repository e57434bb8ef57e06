#include "core/settings_table.h"

#include <algorithm>

#include "core/history_store.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_notify.h"
#include "core/site_lists.h"
#include "core/text.h"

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

namespace {

// Recording switched on, from the page or another machine: the lists it adds to are read first.
void HistorySwitched() {
  if (KeepHistory) History().EnsureLoaded();
}

std::string SiteZoomText() {
  std::string out;
  for (size_t i = 0; i < ZoomHosts.size() && i < ZoomValues.size(); ++i) {
    if (i) out += ";";
    out += ZoomHosts[i] + "=" + Numbers::Str(ZoomValues[i]);
  }
  return out;
}

void ReadSiteZoom(const std::string& value) {
  ZoomHosts.clear();
  ZoomValues.clear();
  for (const auto& piece : Text::Split(value, ';')) {
    size_t eq = piece.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    double z = Numbers::Val(std::string_view(piece).substr(eq + 1));
    if (!(z >= 0.3 && z <= 3)) continue;
    ZoomHosts.push_back(piece.substr(0, eq));
    ZoomValues.push_back(z);
  }
  SaveSiteZoomFile();
}

bool IsChoice(const std::string& value, const char* a, const char* b) {
  return Text::EqualsNoCase(value, a) || Text::EqualsNoCase(value, b);
}

}  // namespace

const std::vector<Setting>& Table() {
  using R = Rule;
  static const std::vector<Setting> rows = {
      {.key = "home", .field = &HomeURL, .received = R::HomeAddress, .synced = true, .record = 1},
      {.key = "engine", .field = &EngineName, .received = R::NotEmpty, .synced = true, .record = 2},
      {.key = "zoom", .field = &DefaultZoom, .rule = R::Zoom, .received = R::ZoomOrKept, .synced = true, .record = 3},
      {.key = "startup", .field = &Startup, .received = R::Startup, .synced = true, .record = 4},
      {.key = "dlfolder", .field = &DownloadFolderPath},
      {.key = "askdl", .field = &AskWhereToSave, .rule = R::TrueOnly1, .synced = true, .record = 16, .page = "asksave"},
      {.key = "showdl", .field = &ShowDownloadsOnStart, .rule = R::TrueOnly1, .synced = true, .record = 17,
       .page = "showdl"},
      {.key = "notifydl", .field = &NotifyDownloads, .rule = R::TrueOnly1, .page = "notifydl"},
      {.key = "keephist", .field = &KeepHistory, .rule = R::TrueOnly1, .synced = true, .record = 12, .page = "hist",
       .applied = HistorySwitched},
      {.key = "favbar", .field = &ShowFavBar, .rule = R::TrueOnly1, .synced = true, .record = 7, .page = "favbar",
       .notify = NotifyFavoritesChanged},
      {.key = "ua", .field = &UserAgentChoice, .received = R::UserAgent, .synced = true, .record = 5},
      {.key = "glass", .field = &GlassEffect, .rule = R::TrueOnly1, .page = "glass", .notify = NotifyAppearanceChanged},
      {.key = "theme", .field = &ThemeMode, .rule = R::Theme, .synced = true, .record = 6},
      {.key = "titlebar", .field = &IntegratedTitleBar, .rule = R::TrueOnly1, .page = "titlebar",
       .notify = NotifyAppearanceChanged},
      {.key = "devmenu", .field = &ShowDevMenu, .rule = R::TrueOnly1, .page = "devmenu", .notify = NotifyDevChanged},
      {.key = "inspect", .field = &AllowInspection, .rule = R::TrueOnly1},
      {.key = "weather", .field = &ShowWeather, .rule = R::TrueOnly1, .synced = true, .record = 8, .page = "weather"},
      {.key = "ntcfg", .field = &NewTabConfig, .synced = true, .record = 9},
      {.key = "autoupd", .field = &AutoUpdate, .rule = R::FalseOnly0, .page = "autoupd"},
      {.key = "blockads", .field = &BlockAds, .rule = R::FalseOnly0, .synced = true, .record = 10, .page = "ads"},
      // Three with a synced value that the sync does not exchange.
      {.key = "httpsonly", .field = &HttpsOnly, .rule = R::TrueOnly1, .synced = true, .page = "httpsonly"},
      {.key = "tabsleep", .field = &TabSleep, .rule = R::TrueOnly1, .synced = true, .page = "tabsleep"},
      {.key = "notifask", .field = &NotifyAsk, .rule = R::TrueOnly1, .synced = true, .record = 21, .page = "notifask"},
      {.key = "tabsleepmin", .field = &TabSleepMinutes, .rule = R::SleepMinutes, .synced = true},
      {.key = "toolbar", .field = &ToolbarItems, .synced = true, .record = 15, .notify = NotifyToolbarChanged},
      {.key = "prhead", .field = &PrintHeaders, .rule = R::FalseOnly0, .synced = true, .record = 18},
      {.key = "prbg", .field = &PrintBackgrounds, .rule = R::TrueOnly1, .synced = true, .record = 19},
      {.key = "syncfavs", .field = &SyncFavs, .rule = R::TrueOnly1},
      {.key = "syncvault", .field = &SyncVault, .rule = R::TrueOnly1},
      {.key = "synchist", .field = &SyncHist, .rule = R::TrueOnly1},
      {.key = "syncnotes", .field = &SyncNotes, .rule = R::TrueOnly1},
      {.key = "syncprefs", .field = &SyncPrefs, .rule = R::TrueOnly1},
      {.key = "applang", .field = &AppLanguage},
      {.key = "suggest", .field = &SuggestEnabled, .rule = R::FalseOnly0, .synced = true, .record = 11,
       .page = "suggest"},
      {.key = "vaultlock", .field = &VaultLockMinutes, .rule = R::LockMinutes, .synced = true, .record = 13},
      {.key = "nosave", .field = &NeverSave, .synced = true, .record = 14},
      {.key = "lastupd", .field = &LastUpdateCheck, .rule = R::Number},
      {.key = "skipver", .field = &SkippedVersion},
      // The site zoom list lives in a file of its own; the sync carries it whole.
      {.key = "sitezoom", .rule = R::SiteZoom, .synced = true, .record = 20},
  };
  return rows;
}

const Setting* Find(std::string_view key) {
  for (const Setting& row : Table())
    if (Text::EqualsNoCase(key, row.key)) return &row;
  return nullptr;
}

const Setting* FindSwitch(std::string_view page) {
  for (const Setting& row : Table())
    if (row.page && std::holds_alternative<bool*>(row.field) && Text::EqualsNoCase(page, row.page)) return &row;
  return nullptr;
}

bool InFile(const Setting& row) { return !std::holds_alternative<std::monostate>(row.field); }

std::string Written(const Setting& row) {
  if (auto text = std::get_if<std::string*>(&row.field)) return **text;
  if (auto flag = std::get_if<bool*>(&row.field)) return **flag ? "1" : "0";
  if (auto number = std::get_if<double*>(&row.field)) return Numbers::Str(**number);
  if (auto whole = std::get_if<int*>(&row.field)) return Numbers::Str(**whole);
  return SiteZoomText();
}

void Read(const Setting& row, const std::string& value, Rule rule) {
  std::string* text = std::holds_alternative<std::string*>(row.field) ? std::get<std::string*>(row.field) : nullptr;
  bool* flag = std::holds_alternative<bool*>(row.field) ? std::get<bool*>(row.field) : nullptr;
  double* number = std::holds_alternative<double*>(row.field) ? std::get<double*>(row.field) : nullptr;
  int* whole = std::holds_alternative<int*>(row.field) ? std::get<int*>(row.field) : nullptr;
  switch (rule) {
    case Rule::Text:
      *text = value;
      break;
    case Rule::TrueOnly1:
      *flag = value == "1";
      break;
    case Rule::FalseOnly0:
      *flag = value != "0";
      break;
    case Rule::Zoom: {
      double z = Numbers::Val(value);
      *number = (z < 0.3 || z > 3) ? 1.0 : z;
      break;
    }
    case Rule::ZoomOrKept: {
      double z = Numbers::Val(value);
      if (z >= 0.3 && z <= 3) *number = z;
      break;
    }
    case Rule::Theme:
      // Stored as written: "Dark" counts as dark.
      *text = IsChoice(value, "dark", "light") ? value : "auto";
      break;
    case Rule::SleepMinutes:
      *whole = std::clamp(Numbers::WholePart(Numbers::Val(value)), 1, 240);
      break;
    case Rule::LockMinutes:
      *whole = Numbers::WholePart(std::max(1.0, Numbers::Val(value)));
      break;
    case Rule::Number:
      *number = Numbers::Val(value);
      break;
    case Rule::Startup:
      *text = Text::EqualsNoCase(value, "restore") ? "restore" : "home";
      break;
    case Rule::UserAgent:
      *text = IsChoice(value, "chrome", "edge") ? value : "safari";
      break;
    case Rule::HomeAddress:
      // Another machine's record must not make the home page a script address.
      if (value.empty() || Text::StartsWithNoCase(value, "http://") || Text::StartsWithNoCase(value, "https://") ||
          Text::StartsWithNoCase(value, "file:") || Text::StartsWithNoCase(value, "about:"))
        *text = value;
      break;
    case Rule::NotEmpty:
      if (!value.empty()) *text = value;
      break;
    case Rule::SiteZoom:
      ReadSiteZoom(value);
      break;
  }
}

}  // namespace Settings

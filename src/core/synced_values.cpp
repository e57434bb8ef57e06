#include "core/synced_values.h"

#include <algorithm>

#include "core/numbers.h"
#include "core/settings.h"
#include "core/text.h"

namespace Settings {
namespace {

std::string Flag(bool b) { return b ? "1" : "0"; }

bool Is(const std::string& key, const char* name) { return Text::EqualsNoCase(key, name); }

std::string SiteZoomText() {
  std::string out;
  for (size_t i = 0; i < ZoomHosts.size() && i < ZoomValues.size(); ++i) {
    if (i) out += ";";
    out += ZoomHosts[i] + "=" + Numbers::Str(ZoomValues[i]);
  }
  return out;
}

void ApplySiteZoom(const std::string& value) {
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

}  // namespace

std::string SyncedValue(const std::string& key) {
  if (Is(key, "home")) return HomeURL;
  if (Is(key, "engine")) return EngineName;
  if (Is(key, "zoom")) return Numbers::Str(DefaultZoom);
  if (Is(key, "startup")) return Startup;
  if (Is(key, "ua")) return UserAgentChoice;
  if (Is(key, "theme")) return ThemeMode;
  if (Is(key, "favbar")) return Flag(ShowFavBar);
  if (Is(key, "weather")) return Flag(ShowWeather);
  if (Is(key, "ntcfg")) return NewTabConfig;
  if (Is(key, "blockads")) return Flag(BlockAds);
  if (Is(key, "httpsonly")) return Flag(HttpsOnly);
  if (Is(key, "tabsleep")) return Flag(TabSleep);
  if (Is(key, "notifask")) return Flag(NotifyAsk);
  if (Is(key, "tabsleepmin")) return Numbers::Str(TabSleepMinutes);
  if (Is(key, "suggest")) return Flag(SuggestEnabled);
  if (Is(key, "keephist")) return Flag(KeepHistory);
  if (Is(key, "vaultlock")) return Numbers::Str(VaultLockMinutes);
  if (Is(key, "nosave")) return NeverSave;
  if (Is(key, "toolbar")) return ToolbarItems;
  if (Is(key, "askdl")) return Flag(AskWhereToSave);
  if (Is(key, "showdl")) return Flag(ShowDownloadsOnStart);
  if (Is(key, "prhead")) return Flag(PrintHeaders);
  if (Is(key, "prbg")) return Flag(PrintBackgrounds);
  if (Is(key, "sitezoom")) return SiteZoomText();
  return "";
}

void ApplySyncedValue(const std::string& key, const std::string& value) {
  if (Is(key, "home")) {
    // Another machine's record must not make the home page a script address.
    if (value.empty() || Text::StartsWithNoCase(value, "http://") || Text::StartsWithNoCase(value, "https://") ||
        Text::StartsWithNoCase(value, "file:") || Text::StartsWithNoCase(value, "about:"))
      HomeURL = value;
  } else if (Is(key, "engine")) {
    if (!value.empty()) EngineName = value;
  } else if (Is(key, "zoom")) {
    double z = Numbers::Val(value);
    if (z >= 0.3 && z <= 3) DefaultZoom = z;
  } else if (Is(key, "startup")) {
    Startup = Text::EqualsNoCase(value, "restore") ? "restore" : "home";
  } else if (Is(key, "ua")) {
    UserAgentChoice = (Text::EqualsNoCase(value, "chrome") || Text::EqualsNoCase(value, "edge")) ? value : "safari";
  } else if (Is(key, "theme")) {
    ThemeMode = (Text::EqualsNoCase(value, "dark") || Text::EqualsNoCase(value, "light")) ? value : "auto";
  } else if (Is(key, "favbar")) {
    ShowFavBar = value == "1";
  } else if (Is(key, "weather")) {
    ShowWeather = value == "1";
  } else if (Is(key, "ntcfg")) {
    NewTabConfig = value;
  } else if (Is(key, "blockads")) {
    BlockAds = value != "0";
  } else if (Is(key, "httpsonly")) {
    HttpsOnly = value == "1";
  } else if (Is(key, "tabsleep")) {
    TabSleep = value == "1";
  } else if (Is(key, "notifask")) {
    NotifyAsk = value == "1";
  } else if (Is(key, "tabsleepmin")) {
    TabSleepMinutes = std::clamp(Numbers::WholePart(Numbers::Val(value)), 1, 240);
  } else if (Is(key, "suggest")) {
    SuggestEnabled = value != "0";
  } else if (Is(key, "keephist")) {
    KeepHistory = value == "1";
    if (KeepHistory) EnsureHistoryLoaded();
  } else if (Is(key, "vaultlock")) {
    VaultLockMinutes = Numbers::WholePart(std::max(1.0, Numbers::Val(value)));
  } else if (Is(key, "nosave")) {
    NeverSave = value;
  } else if (Is(key, "toolbar")) {
    ToolbarItems = value;
  } else if (Is(key, "askdl")) {
    AskWhereToSave = value == "1";
  } else if (Is(key, "showdl")) {
    ShowDownloadsOnStart = value == "1";
  } else if (Is(key, "prhead")) {
    PrintHeaders = value != "0";
  } else if (Is(key, "prbg")) {
    PrintBackgrounds = value == "1";
  } else if (Is(key, "sitezoom")) {
    ApplySiteZoom(value);
  }
}

}  // namespace Settings

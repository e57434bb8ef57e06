#include "core/site_lists.h"

#include <algorithm>
#include <cmath>

#include "core/host_key.h"
#include "core/main_windows.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/store_hooks.h"
#include "core/store_source.h"
#include "core/text.h"

namespace Settings {

namespace {

StoreSource<SiteLists>& ListsSource() {
  static StoreSource<SiteLists> source;
  return source;
}

constexpr size_t kWwwOnlyMax = 500;

// These files hold one record per line and are written as they are, except
// that a line break inside a record would split it in two.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string OneField(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

int ZoomIndex(const std::string& host) {
  for (size_t i = 0; i < ZoomHosts.size(); ++i)
    if (Text::EqualsNoCase(ZoomHosts[i], host)) return static_cast<int>(i);
  return -1;
}

bool ZoomInRange(double z) { return z >= 0.3 && z <= 3; }

}  // namespace

SiteLists& Sites() { return ListsSource().Get(); }

void UseSites(std::function<SiteLists&()> lists) { ListsSource().Use(std::move(lists)); }

bool SaveSession(const std::vector<std::string>& urls) {
  std::vector<std::string> keys(urls.size(), "onglet");
  return SaveList("session.txt", keys, urls);
}

std::vector<std::string> SessionURLs() {
  std::vector<std::string> keys, values;
  LoadList("session.txt", keys, values);
  return values;
}

void LoadPinned() {
  PinnedURLs.clear();
  auto text = ReadDataFile("epingles.txt");
  if (!text) return;
  for (const auto& line : Text::Lines(*text)) {
    std::string url = Text::Trim(line);
    if (!url.empty()) PinnedURLs.push_back(url);
  }
}

bool SavePinned() {
  std::string text;
  for (const auto& url : PinnedURLs) text += OneLine(url) + "\n";
  return WriteDataFile("epingles.txt", text);
}

void LoadWwwOnly() {
  if (WwwOnlyLoaded) return;
  WwwOnlyLoaded = true;
  auto text = ReadDataFile("sites-www.txt");
  if (!text) return;
  for (const auto& line : Text::Lines(*text)) {
    std::string host = Text::Lower(Text::Trim(line));
    if (!host.empty()) WwwOnlyHosts.push_back(host);
  }
}

bool WwwOnlyHas(const std::string& host) {
  LoadWwwOnly();
  std::string lower = Text::Lower(host);
  return std::find(WwwOnlyHosts.begin(), WwwOnlyHosts.end(), lower) != WwwOnlyHosts.end();
}

void WwwOnlyAdd(const std::string& host) {
  LoadWwwOnly();
  std::string lower = Text::Lower(host);
  if (lower.empty() || std::find(WwwOnlyHosts.begin(), WwwOnlyHosts.end(), lower) != WwwOnlyHosts.end()) return;
  WwwOnlyHosts.push_back(lower);
  if (WwwOnlyHosts.size() > kWwwOnlyMax)
    WwwOnlyHosts.erase(WwwOnlyHosts.begin(),
                       WwwOnlyHosts.begin() + static_cast<std::ptrdiff_t>(WwwOnlyHosts.size() - kWwwOnlyMax));
  if (InWebAppProcess()) return;  // the browser's list, learned by the browser
  std::string text;
  for (const auto& h : WwwOnlyHosts) text += OneLine(h) + "\n";
  WriteDataFile("sites-www.txt", text);
}

void LoadSiteZoom() {
  ZoomHosts.clear();
  ZoomValues.clear();
  auto text = ReadDataFile("zoom-sites.txt");
  if (!text) return;
  for (const auto& line : Text::Lines(*text)) {
    auto fields = Text::Split(line, '\t');
    if (fields.size() < 2 || fields[0].empty()) continue;
    double z = Numbers::Val(fields[1]);
    if (!ZoomInRange(z)) continue;
    ZoomHosts.push_back(fields[0]);
    ZoomValues.push_back(z);
  }
}

double ZoomForURL(const std::string& url) {
  std::string host = Vault::HostOfURL(url);
  if (host.empty()) return DefaultZoom;
  int i = ZoomIndex(host);
  return (i >= 0 && static_cast<size_t>(i) < ZoomValues.size()) ? ZoomValues[static_cast<size_t>(i)] : DefaultZoom;
}

void SetSiteZoom(const std::string& url, double zoom) {
  std::string host = Vault::HostOfURL(url);
  if (host.empty() || Text::StartsWithNoCase(url, "file:")) return;
  int i = ZoomIndex(host);
  if (std::fabs(zoom - DefaultZoom) < 0.01) {
    if (i >= 0) {
      ZoomHosts.erase(ZoomHosts.begin() + i);
      if (static_cast<size_t>(i) < ZoomValues.size()) ZoomValues.erase(ZoomValues.begin() + i);
    }
  } else if (i < 0) {
    ZoomHosts.push_back(host);
    ZoomValues.push_back(zoom);
  } else {
    ZoomValues[static_cast<size_t>(i)] = zoom;
  }
  SaveSiteZoomFile();
}

bool SaveSiteZoomFile() {
  // The browser's settings: a web app keeps its zoom for its run only.
  if (InWebAppProcess()) return true;
  std::string text;
  for (size_t i = 0; i < ZoomHosts.size() && i < ZoomValues.size(); ++i)
    text += OneField(ZoomHosts[i]) + "\t" + Numbers::Str(ZoomValues[i]) + "\n";
  bool written = WriteDataFile("zoom-sites.txt", text);
  TellSettingsWritten();
  return written;
}

void ClearSiteZoom() {
  ZoomHosts.clear();
  ZoomValues.clear();
  SaveSiteZoomFile();
}

bool NeverSaveHas(const std::string& host) {
  return Text::ContainsNoCase("," + NeverSave + ",", "," + Text::Lower(host) + ",");
}

void NeverSaveAdd(const std::string& host) {
  if (NeverSaveHas(host)) return;
  if (!NeverSave.empty()) NeverSave += ",";
  NeverSave += Text::Lower(host);
  Save();
}

int SleepingTotal() {
  int total = 0;
  for (size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* w = MainWindows::At(i)) total += w->SleepingCount();
  return total;
}

}  // namespace Settings

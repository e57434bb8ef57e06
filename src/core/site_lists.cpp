/*
 * Keeps the per-site lists of the profile in use in memory through Sites() and stores them as
 * small text files. The www-only list loads itself on first use, while the pinned and zoom lists
 * are filled by their Load functions. Changes to the www-only and zoom lists rewrite their whole
 * file at once; pinned tabs wait for SavePinned, and the session passes straight between caller
 * and file. ZoomHosts and ZoomValues belong together by index. The never-save hosts are text
 * inside the privacy settings instead.
 */
#include "core/site_lists.h"

#include <algorithm>
#include <cmath>

#include "core/host_key.h"
#include "core/main_windows.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_privacy.h"
#include "core/store_hooks.h"
#include "core/store_source.h"
#include "core/text.h"

namespace Settings {

namespace {

constexpr size_t kWwwOnlyMax = 500;

// These files hold one record per line and are written as they are, except
// that a line break inside a record would split it in two.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// Tabs are replaced as well, because a tab separates host from factor in the zoom file.
std::string OneField(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

// Gives the first match, so a later duplicate of a host has no effect; -1 means none.
int ZoomIndex(const std::vector<std::string>& hosts, const std::string& host) {
  for (size_t i = 0; i < hosts.size(); ++i)
    if (Text::EqualsNoCase(hosts[i], host)) return static_cast<int>(i);
  return -1;
}

// The settings table's zoom rules and ReadSiteZoom spell out the same bounds, so a change here
// must be made there too.
bool ZoomInRange(double z) { return z >= 0.3 && z <= 3; }

}  // namespace

SiteLists& Sites() { return StoreSource<SiteLists>::Shared().Get(); }

void UseSites(std::function<SiteLists&()> lists) { StoreSource<SiteLists>::Shared().Use(std::move(lists)); }

bool SaveSession(const std::vector<std::string>& urls) {
  // Each tab gets the same key, so only the values tell the records apart and SessionURLs can drop
  // the keys.
  std::vector<std::string> keys(urls.size(), "onglet");
  return SaveList("session.txt", keys, urls);
}

std::vector<std::string> SessionURLs() {
  std::vector<std::string> keys, values;
  LoadList("session.txt", keys, values);
  return values;
}

void LoadPinned() {
  std::vector<std::string>& pinned = Sites().PinnedURLs;
  // Cleared before the read, so a missing file leaves no pinned tabs rather than the previous
  // ones.
  pinned.clear();
  auto text = ReadDataFile("epingles.txt");
  if (!text) return;
  for (const auto& line : Text::Lines(*text)) {
    std::string url = Text::Trim(line);
    if (!url.empty()) pinned.push_back(url);
  }
}

bool SavePinned() {
  std::string text;
  for (const auto& url : Sites().PinnedURLs) text += OneLine(url) + "\n";
  return WriteDataFile("epingles.txt", text);
}

namespace {

void SaveWwwOnly() {
  if (InWebAppProcess()) return;  // the browser's list, learned by the browser
  std::string text;
  for (const auto& h : Sites().WwwOnlyHosts) text += OneLine(h) + "\n";
  WriteDataFile("sites-www.txt", text);
}

}  // namespace

void LoadWwwOnly() {
  SiteLists& lists = Sites();
  if (lists.WwwOnlyLoaded) return;
  // Set before the read, so a missing file is not looked for again. The list is not cleared here,
  // and without this flag a second load would add every host twice.
  lists.WwwOnlyLoaded = true;
  auto text = ReadDataFile("sites-www.txt");
  if (!text) return;
  for (const auto& line : Text::Lines(*text)) {
    std::string host = Text::Lower(Text::Trim(line));
    if (!host.empty()) lists.WwwOnlyHosts.push_back(host);
  }
}

bool WwwOnlyHas(const std::string& host) {
  LoadWwwOnly();
  const std::vector<std::string>& hosts = Sites().WwwOnlyHosts;
  std::string lower = Text::Lower(host);
  return std::find(hosts.begin(), hosts.end(), lower) != hosts.end();
}

void WwwOnlyAdd(const std::string& host) {
  // The save below rewrites the whole file, so the stored hosts must be in memory first or they
  // would be lost.
  LoadWwwOnly();
  std::vector<std::string>& hosts = Sites().WwwOnlyHosts;
  std::string lower = Text::Lower(host);
  if (lower.empty() || std::find(hosts.begin(), hosts.end(), lower) != hosts.end()) return;
  hosts.push_back(lower);
  // Drops the oldest from the front: 501 hosts lose one, and a file that held 600 loses 101 at the
  // next addition.
  if (hosts.size() > kWwwOnlyMax)
    hosts.erase(hosts.begin(), hosts.begin() + static_cast<std::ptrdiff_t>(hosts.size() - kWwwOnlyMax));
  SaveWwwOnly();
}

void WwwOnlyRemove(const std::string& host) {
  LoadWwwOnly();
  std::vector<std::string>& hosts = Sites().WwwOnlyHosts;
  auto it = std::find(hosts.begin(), hosts.end(), Text::Lower(host));
  if (it == hosts.end()) return;
  hosts.erase(it);
  SaveWwwOnly();
}

void LoadSiteZoom() {
  SiteLists& lists = Sites();
  lists.ZoomHosts.clear();
  lists.ZoomValues.clear();
  auto text = ReadDataFile("zoom-sites.txt");
  if (!text) return;
  std::size_t bad = 0;
  for (const auto& line : Text::Lines(*text)) {
    auto fields = Text::Split(line, '\t');
    if (fields.size() < 2 || fields[0].empty()) {
      // Adds 1 for a malformed line and 0 for a blank one. A well-formed line with a factor out of
      // range is skipped below without being counted.
      bad += !line.empty();
      continue;
    }
    double z = Numbers::Val(fields[1]);
    if (!ZoomInRange(z)) continue;
    lists.ZoomHosts.push_back(fields[0]);
    lists.ZoomValues.push_back(z);
  }
  NoteBadRows("zoom-sites.txt", bad);
}

// Falls back to the default zoom when the address has no host or the host has no entry.
double ZoomForURL(const std::string& url) {
  const double zoom = Browsing().DefaultZoom;
  std::string host = Vault::HostOfURL(url);
  if (host.empty()) return zoom;
  const SiteLists& lists = Sites();
  int i = ZoomIndex(lists.ZoomHosts, host);
  if (i < 0 || static_cast<size_t>(i) >= lists.ZoomValues.size()) return zoom;
  return lists.ZoomValues[static_cast<size_t>(i)];
}

void SetSiteZoom(const std::string& url, double zoom) {
  std::string host = Vault::HostOfURL(url);
  if (host.empty() || Text::StartsWithNoCase(url, "file:")) return;
  std::vector<std::string>& hosts = Sites().ZoomHosts;
  std::vector<double>& zooms = Sites().ZoomValues;
  int i = ZoomIndex(hosts, host);
  // A zoom within 0.01 of the default is not stored and any entry is removed, so the site follows
  // later changes of the default.
  if (std::fabs(zoom - Browsing().DefaultZoom) < 0.01) {
    if (i >= 0) {
      hosts.erase(hosts.begin() + i);
      // Both lists lose the same index; otherwise every later host would take its neighbour's
      // factor.
      if (static_cast<size_t>(i) < zooms.size()) zooms.erase(zooms.begin() + i);
    }
  } else if (i < 0) {
    hosts.push_back(host);
    zooms.push_back(zoom);
  } else {
    zooms[static_cast<size_t>(i)] = zoom;
  }
  SaveSiteZoomFile();
}

bool SaveSiteZoomFile() {
  // The browser's settings: a web app keeps its zoom for its run only.
  if (InWebAppProcess()) return true;
  const SiteLists& lists = Sites();
  std::string text;
  for (size_t i = 0; i < lists.ZoomHosts.size() && i < lists.ZoomValues.size(); ++i)
    text += OneField(lists.ZoomHosts[i]) + "\t" + Numbers::Str(lists.ZoomValues[i]) + "\n";
  bool written = WriteDataFile("zoom-sites.txt", text);
  TellSettingsWritten();
  return written;
}

void ClearSiteZoom() {
  Sites().ZoomHosts.clear();
  Sites().ZoomValues.clear();
  SaveSiteZoomFile();
}

bool NeverSaveHas(const std::string& host) {
  // Commas around both the list and the host make only whole entries match: "example" is not found
  // in "a.example,b.example".
  return Text::ContainsNoCase("," + Privacy().NeverSave + ",", "," + Text::Lower(host) + ",");
}

void NeverSaveAdd(const std::string& host) {
  if (NeverSaveHas(host)) return;
  std::string& hosts = Privacy().NeverSave;
  if (!hosts.empty()) hosts += ",";
  hosts += Text::Lower(host);
  Save();
}

int SleepingTotal() {
  // Count is asked again at each step, and a null window adds nothing.
  int total = 0;
  for (size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* w = MainWindows::At(i)) total += w->SleepingCount();
  return total;
}

}  // namespace Settings

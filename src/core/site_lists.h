#pragma once
// Small stores of the settings module: the saved session, the pinned tabs,
// the www-only hosts, the zoom of each site and the never-save hosts.

#include <functional>
#include <string>
#include <vector>

namespace Settings {

// The site lists of one profile.
struct SiteLists {
  std::vector<std::string> PinnedURLs;
  std::vector<std::string> WwwOnlyHosts;  // lower case, oldest first, at most 500 after an addition
  bool WwwOnlyLoaded = false;
  std::vector<std::string> ZoomHosts;
  std::vector<double> ZoomValues;
};

// The site lists of the profile in use; the application points this at the
// profile's, and until then it gives lists of its own.
SiteLists& Sites();
void UseSites(std::function<SiteLists&()> lists);

// "session.txt": "onglet" TAB address per tab.
bool SaveSession(const std::vector<std::string>& urls);
std::vector<std::string> SessionURLs();

// "epingles.txt": one address per line.
void LoadPinned();
bool SavePinned();

// "sites-www.txt": one host per line, read once per run.
void LoadWwwOnly();
bool WwwOnlyHas(const std::string& host);
void WwwOnlyAdd(const std::string& host);
// Takes the host out of the list, should it be there.
void WwwOnlyRemove(const std::string& host);

// "zoom-sites.txt": host TAB zoom factor.
void LoadSiteZoom();
double ZoomForURL(const std::string& url);
void SetSiteZoom(const std::string& url, double zoom);
bool SaveSiteZoomFile();
void ClearSiteZoom();

// Hosts never offered for password saving (the setting NeverSave).
bool NeverSaveHas(const std::string& host);
void NeverSaveAdd(const std::string& host);

// Sleeping tabs over every open main window.
int SleepingTotal();

}  // namespace Settings

#pragma once
// Small stores of the settings module: the saved session, the pinned tabs,
// the www-only hosts, the zoom of each site and the never-save hosts.

#include <string>
#include <vector>

namespace Settings {

extern std::vector<std::string> PinnedURLs;
extern std::vector<std::string> WwwOnlyHosts;  // lower case, oldest first, at most 500 after an addition
extern bool WwwOnlyLoaded;
extern std::vector<std::string> ZoomHosts;
extern std::vector<double> ZoomValues;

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

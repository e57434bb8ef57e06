#pragma once
// The tab overview's page: a grid of one tile per tab of a window, with its
// thumbnail, site icon, title and close button, and a tile for a new tab. It
// is written into the private temporary folder each time an overview opens
// (one file for all windows, the private ones' in their own folder) and deleted once the overview has faded out.
// The window drives it through dorvSetData, dorvPlay and dorvOut; the page
// answers with the page commands close, ovgo, ovnew and ovclose.

#include <cstdint>
#include <optional>
#include <string>

#include "tabs/tab_host.h"

namespace TabOverviewPage {

inline constexpr const char* kFileName = "rezuvid_apercu.html";
// An overview does not open within this time after one, of any window, began to close.
inline constexpr std::int64_t kReopenGuardMicros = 450000;

// When an overview last began to close (monotonic micros); nothing before the first.
extern std::optional<std::int64_t> ClosedAt;

// The window's tabs as script data, in strip order:
// [{i:<index>,t:<title>,u:<address>,p:<pinned 1/0>,c:<current 1/0>,ic:<site icon>,th:<thumbnail>},...]
// texts as single-quoted literals; the icon only for real pages, "" otherwise.
std::string DataJS(TabHost& window);
// The page with its two placeholders, translated and themed.
std::string Template();
// Writes the page with the window's data and the glass flag; returns its
// address, "" when the file could not be written.
std::string WritePage(TabHost& window, bool glass);
// The same with the data given as DataJS makes it; a private window's goes
// into the private windows' folder.
std::string WritePage(const std::string& data, bool glass, bool private_windows = false);
// The page with no tab in it, made ahead in a file of its own (the other one
// goes with each fade): the window pushes its data in as it shows.
inline constexpr const char* kAheadFileName = "rezuvid_apercu_pret.html";
// Its text, as the look and language are now.
std::string AheadPage();
std::string WriteAheadPage(const std::string& text, bool private_windows = false);
// Deletes the page file (a private window's from their folder); any failure is ignored.
void DeletePage(bool private_windows = false);

}  // namespace TabOverviewPage

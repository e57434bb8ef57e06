#pragma once
// The entries of a browser window's menu bar that follow the program's
// state: the recent pages of the history menu, one entry per tab in the
// window menu, and the favorites; each refresh removes the entries after a
// menu's fixed part and makes them anew.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/menu.h"

namespace BarRefresh {

// The recent pages shown at most.
constexpr std::size_t kRecentPages = 25;

// The trimmed title, or the fallback when the title is blank; longer than 60
// characters, its first 57 followed by "…".
std::string ShortTitle(const std::string& title, const std::string& fallback);

// Removes the menu's entries from its end until count are left.
void KeepFirst(platform::MenuItem& menu, std::size_t count);

// An entry to make: caption (a French text or a title, shown through the
// translation lookup), tag, the address whose site icon it shows, check mark.
struct Entry {
  std::string caption;
  std::string tag;
  std::string url;
  bool checked = false;
};

// The history menu's entries: "(historique vide)" with the tag "none" for no
// history, else the newest visits first, at most kRecentPages, each "go:" and
// its address. titles runs parallel to urls (a missing title counts as blank).
std::vector<Entry> RecentPages(const std::vector<std::string>& urls, const std::vector<std::string>& titles);

// The window menu's entries: one per tab, "tab:" and its place, checked for the current one.
struct TabLine {
  std::string title;  // the tab's display title
  std::string url;
};
std::vector<Entry> TabEntries(const std::vector<TabLine>& tabs, int current);

}  // namespace BarRefresh

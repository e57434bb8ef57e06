#pragma once
// The tab commands of a window's menus and keys that work on its tab list
// alone: the next and previous tab (going round), reopening the tabs closed
// last first, a tab by its number, and a copy of the current tab.

#include <string>

#include "tabs/tab_host.h"

namespace TabCommands {

// With fewer than two tabs, nothing; after the last tab comes the first.
void NextTab(TabHost& window);
// With fewer than two tabs, nothing; before the first tab comes the last.
void PrevTab(TabHost& window);
// Ctrl with a digit: 1 to 8 select that tab when the window has it, 9 the last
// tab. False for any other key, which then goes on to the focused control.
bool SelectNumbered(TabHost& window, const std::string& key);
// Opens the address closed last in a new tab and forgets it; nothing when none is kept.
void Reopen(TabHost& window);
// A new tab with the current tab's address, or the new-tab page when that
// tab shows no page or one of the program's own; nothing without a current tab.
void Duplicate(TabHost& window);

}  // namespace TabCommands

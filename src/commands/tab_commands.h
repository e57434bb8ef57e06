#pragma once
// The tab commands of a window's menus and keys that work on its tab list
// alone: the next and previous tab (going round), reopening the tabs closed
// last first, and a copy of the current tab.

#include "tabs/tab_host.h"

namespace TabCommands {

// With fewer than two tabs, nothing; after the last tab comes the first.
void NextTab(TabHost& window);
// With fewer than two tabs, nothing; before the first tab comes the last.
void PrevTab(TabHost& window);
// Opens the address closed last in a new tab and forgets it; nothing when none is kept.
void Reopen(TabHost& window);
// A new tab with the current tab's address, or the new-tab page when that
// tab shows no page or one of the program's own; nothing without a current tab.
void Duplicate(TabHost& window);

}  // namespace TabCommands

#pragma once
// A window's list of tabs: making a tab, choosing the current one, and
// closing one with the right tab current afterwards. New tabs go at the end
// and become current, except a link's, which opens beside the tab of its link,
// and a reopened one, which goes back to its place; after a selection only the
// current tab's view (and the other pane of a split view) is shown.

#include <cstddef>
#include <string>

#include "tabs/tab_host.h"

namespace TabList {

// The most tabs that one command (a restored session, a whole folder of
// favorites) opens awake: each makes a web process; the others open asleep.
constexpr std::size_t kMostAwakeOpened = 20;

// Opens url unchanged in a new last tab, or the new-tab page for "". Nothing
// once the window closes; a web-app window that has its tab hands url to the
// browser (and ignores "").
void NewTab(TabHost& window, const std::string& url);
// Opens a link of the opener in a new tab placed after the opener and after
// the tabs opened from it (and from those) that follow it; the new tab joins
// the opener's group. It opens behind the current tab unless in_front. An
// opener outside the list: NewTab.
void OpenLink(TabHost& window, const TabState& opener, const std::string& url, bool in_front);
// Takes the last closed tab back: its page in a new current tab at the place
// it had, or the nearest one the unpinned tabs have now. Nothing without one.
void ReopenClosed(TabHost& window);
// Adds a last tab that describes url without loading it, asleep until it is
// selected; the current tab stays as it was. Nothing once the window closes
// or in a web-app window.
TabState* AddAsleep(TabHost& window, const std::string& url);
// Makes the tab at index current; an index outside the list selects nothing
// (a shown tab overview is still hidden).
void SelectTab(TabHost& window, int index);
// SelectTab from another window, which is first brought forward; nothing for
// an index outside the list or a closing window.
void ActivateTab(TabHost& window, int index);
// CloseTab for other windows: nothing once the window closes.
void CloseTabAt(TabHost& window, int index);
// Closes the tab at index; its address and place join the closed tabs when
// remember is set and it shows a real page. The tab that becomes current: the
// same one when another closed, else the right neighbour, else the new last
// tab. The window closes itself when no tab is left.
void CloseTab(TabHost& window, int index, bool remember);

}  // namespace TabList

#pragma once
// A window's share of the two address lists kept between runs: the saved
// session ("session.txt", its unpinned tabs on real pages) and the pinned
// tabs ("epingles.txt", the address each had when pinned). Pinning and
// unpinning moves a tab to the edge of the pinned run at the strip's front.

#include <string>
#include <vector>

#include "tabs/tab_host.h"

namespace SessionTabs {

// Nothing from a closing, private or web-app window.
void AddSessionTo(TabHost& window, std::vector<std::string>& list);
// After a page load: when the start-up choice is "restore", writes the session
// of every open main window, at most once per 20 s of this window's clock.
void SaveSessionPeriodic(TabHost& window);
// After a change of the window's tabs (one opened, closed, moved or sent to
// another page): when the start-up choice is "restore", writes the session of
// every open main window a second later, so that a crash loses no more.
void SaveSessionSoon(TabHost& window);
// Pins a tab on a real page, or unpins a pinned one; the current tab stays
// current and the pinned list is written again. Nothing in a private window.
void TogglePin(TabHost& window, int index);
// Rewrites the pinned list from every open main window that is not private.
void SyncPinned(TabHost& window);
void AddPinnedTo(TabHost& window, std::vector<std::string>& list);

}  // namespace SessionTabs

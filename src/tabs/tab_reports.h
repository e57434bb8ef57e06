#pragma once
// What a window does when one of its tabs reports on its page: the page
// begins, progresses, completes, changes its address within the page or its
// title. A completed load teaches the window (history, habits, the saved
// session), arms the thumbnail of the current tab (1.4 s)
// and hands the load to the window's load follower (the login watch). Nothing
// happens once the window closes.

#include <cstdint>

#include "tab/tab_state.h"
#include "tabs/tab_host.h"

namespace TabReports {

void TabLoaded(TabHost& window, TabState& tab);
// Stores percent in the tab's Progress when it lies in 0 .. 100.
void TabProgress(TabHost& window, TabState& tab, std::int64_t percent);
void TabURLChanged(TabHost& window, TabState& tab);
void TabStateChanged(TabHost& window, TabState& tab);
// A new title (letter case aside) updates the newest history entry when it is
// this page's, outside private windows.
void TabTitleChanged(TabHost& window, TabState& tab);

}  // namespace TabReports

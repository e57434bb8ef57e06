#pragma once
// Sleeping tabs: an idle background tab gives up its page (its view shows
// "about:blank") while it goes on describing the page it had, and loads that
// page again when woken. These are the rules of who may sleep and when; the
// window does the unloading and reloading.

#include <string>
#include <vector>

#include "tabs/tab_host.h"

namespace platform {
struct ScriptResult;
}

namespace TabSleep {

// Every test but the page's own veto: a tab that is not asleep, not the
// current tab, not a pane of the split view shown, on an http or https page
// (not one of the program's own) that is not loading.
bool MaySleep(TabHost& window, const TabState& tab);
// One pass of the sweep at now (seconds of the monotonic clock): the current,
// sleeping and pinned tabs are passed over; a tab whose idle clock has not
// started starts it now; the indexes of the tabs idle for minutes or longer
// come back, in strip order, to be tried.
std::vector<int> Sweep(TabHost& window, double now, int minutes);
// The page's veto: a script whose value is "1" while a video or audio element
// plays or a text field (not hidden, check box, radio, button, submit or
// search) or text area holds text, else "0".
const std::string& VetoScript();
// Only the answer "0" lets a tab sleep; any other answer or a failure keeps it awake.
bool VetoLets(const platform::ScriptResult& answer);
int SleepingCount(TabHost& window);

}  // namespace TabSleep

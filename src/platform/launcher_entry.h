#pragma once
// The program's entry in docks and panels: a count and a progress bar on its
// launcher, sent as the launcher-entry signal on the session bus
// ("com.canonical.Unity.LauncherEntry"), which docks and panels listen to.
// Signals only; nothing is asked back.

#include <functional>
#include <string>

namespace platform::LauncherEntry {

// The launcher "<desktop_id>" (such as "dorv-web.desktop") shows the count
// while it is above 0, and the progress (0 to 1) while progress_shown is set.
// Silent when there is no session bus.
void Update(const std::string& desktop_id, long long count, double progress, bool progress_shown);

namespace testing {
// While set, Update hands its values to the hook as well as to the bus.
void SetUpdateHook(std::function<void(long long count, double progress, bool progress_shown)> hook);
}  // namespace testing

}  // namespace platform::LauncherEntry

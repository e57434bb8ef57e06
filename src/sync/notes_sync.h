#pragma once
// The notes sync, on the sync cycle (first run 9 s after opening, then every
// 60 s, and 2.5 s after the first save of a burst).

#include <string>

namespace NotesSync {

inline constexpr int kDelayMs = 2500;

// Runs one sync when it is switched on, then again every 60 s.
void Start();
// The highlights changed: a sync run follows when it is switched on.
void Changed();
// The deferred run after a change.
void Flush();
// One sync run under the busy flag; "" while one is under way.
std::string Run();

// The status line for the preferences.
std::string Info();
// Switched off: the base of the last run goes.
void Forget();

bool Busy();
bool Pending();
std::string LastStatus();

namespace testing {
void Reset();
}

}  // namespace NotesSync

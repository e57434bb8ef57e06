#pragma once
// The history sync: the last 90 days of history kept alike with
// "historique.txt" in the cloud folder by a three-way merge against
// "historique-sync.txt" in the data folder, on the sync cycle (first run 7 s
// after opening, then every 60 s, and 8 s after the first save of a burst).

#include <string>

#include "sync/sync_cycle.h"

namespace HistSync {

inline constexpr const char* kCloudFile = "historique.txt";
inline constexpr const char* kBaseFile = "historique-sync.txt";
inline constexpr int kDelayMs = 8000;

// Runs one sync when it is switched on, then again every 60 s.
void Start();
// The history files were written: schedules a flush when that sync is on and idle.
void Changed();
// The deferred run after a save.
void Flush();
// One sync run under the busy flag; "" while one is under way. confirmed:
// the user asked for it, and a run that would delete many rows goes ahead.
std::string Run(bool confirmed = false);
// The preferences page's history sync line.
std::string Info();
// History sync was switched off: the base file and the last status go, so
// that switching it on again merges as a union and deletes nothing.
void Forget();

// One run in its stages (the sync cycle's).
Sync::Staged Begin(bool confirmed);
// The run's stages one after the other: the status text.
std::string DoRun(bool confirmed = false);

bool Busy();
bool Pending();
std::string LastStatus();

namespace testing {
void Reset();
}

}  // namespace HistSync

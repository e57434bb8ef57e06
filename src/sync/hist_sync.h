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

// The sync's cycle: Start (one run when switched on, then again every 60 s),
// Changed (a run follows a burst of saves), Run (one guarded run; the caller
// checks the switch), Forget, the flags and the last status.
Sync::Cycle& Cycle();
// The preferences page's history sync line.
std::string Info();

// One run in its stages (the sync cycle's).
Sync::Staged Begin(Sync::CloudDeletions deletions);

// The explanation of the question asked before the whole history is
// cleared, translated: with the sync on, the other machines lose it too.
std::string ClearAllExplanation();

}  // namespace HistSync

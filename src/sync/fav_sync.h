#pragma once
// The favorites sync: the favorites kept alike with "favoris.txt" in the cloud
// folder by a three-way merge against "favoris-sync.txt" in the data folder,
// on the sync cycle (first run 4 s after opening, then every 60 s, and 1.5 s
// after the first save of a burst).

#include <functional>
#include <string>

#include "sync/fav_merge.h"
#include "sync/sync_cycle.h"

namespace FavSync {

inline constexpr const char* kCloudFile = "favoris.txt";
inline constexpr const char* kBaseFile = "favoris-sync.txt";
inline constexpr int kDelayMs = 1500;

// The sync's cycle: Start (one run when switched on, then again every 60 s),
// Changed (a run follows a burst of saves), Run (one guarded run; the caller
// checks the switch), Forget, the flags and the last status.
Sync::Cycle& Cycle();
// The preferences page's favorites sync line.
std::string Info();
// Whether a store of the system keeps small texts alike between machines; none
// here: the cloud folder serves.
bool NativeAvailable();

// What the sync needs of the favorites store, which sits above it.
struct Store {
  std::function<Rows()> rows;                 // the store's rows now, with when each last changed
  std::function<bool(const Rows&)> replace;   // repaired, written, shown; no change notice
};
void SetStore(Store store);

// One run in its stages (the sync cycle's).
Sync::Staged Begin(Sync::CloudDeletions deletions);

// The explanation of the question asked before every favorite is deleted,
// translated: with the sync on, the other machines lose them too.
std::string DeleteAllExplanation();

}  // namespace FavSync

#pragma once
// The notes sync: the highlights and their notes kept alike with
// "surlignages.txt" in the cloud folder by a three-way merge against
// "surlignages-sync.txt" in the data folder, on the sync cycle (first run 9 s
// after opening, then every 60 s, and 2.5 s after the first save of a burst).

#include <functional>
#include <string>

#include "sync/sync_cycle.h"

namespace NotesSync {

inline constexpr const char* kCloudFile = "surlignages.txt";
inline constexpr const char* kBaseFile = "surlignages-sync.txt";
inline constexpr int kDelayMs = 2500;

// The sync's cycle: Start (one run when switched on, then again every 60 s),
// Changed (a run follows a burst of saves), Run (one guarded run; the caller
// checks the switch), Forget, the flags and the last status.
Sync::Cycle& Cycle();
// The preferences page's notes sync line.
std::string Info();

// What the sync needs of the notes store and the windows, which sit above it.
struct Store {
  std::function<std::string()> exported;             // every item line with its stamp, LF between
  std::function<void(const std::string&)> import;    // replaces the store, writes it; no change notice
  std::function<void()> reapply;                     // every open window shows the store's highlights
};
void SetStore(Store store);

// One run in its stages (the sync cycle's).
Sync::Staged Begin(Sync::CloudDeletions deletions);

}  // namespace NotesSync

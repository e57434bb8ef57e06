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

// Runs one sync when it is switched on, then again every 60 s.
void Start();
// The highlights changed: a sync run follows when it is switched on.
void Changed();
// The deferred run after a change.
void Flush();
// One sync run under the busy flag; "" while one is under way. confirmed:
// the user asked for it, and a run that would delete many rows goes ahead. The caller
// checks the switch.
std::string Run(bool confirmed = false);
// The preferences page's notes sync line.
std::string Info();
// The sync was switched off: the base goes, so the next run is a union.
void Forget();

// What the sync needs of the notes store and the windows, which sit above it.
struct Store {
  std::function<std::string()> exported;             // every item line, LF between
  std::function<void(const std::string&)> import;    // replaces the store, writes it; no change notice
  std::function<void()> reapply;                     // every open window shows the store's highlights
};
void SetStore(Store store);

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

}  // namespace NotesSync

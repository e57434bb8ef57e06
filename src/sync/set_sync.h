#pragma once
// The settings sync: the settings that the settings table gives a place in
// the record kept alike through "reglages.txt" in the cloud folder (a sync
// record, not the settings file of the data folder), merged per key by
// change stamps against "reglages-sync.txt" in the data folder, on the sync
// cycle (first run 2.5 s after opening, then every 60 s, and 3 s after the
// first save of a burst).

#include <functional>
#include <string>

#include "sync/set_record.h"
#include "sync/sync_cycle.h"

namespace SetSync {

inline constexpr const char* kCloudFile = "reglages.txt";
inline constexpr const char* kBaseFile = "reglages-sync.txt";
inline constexpr int kDelayMs = 3000;

// The sync's cycle: Start (one run when switched on, then again every 60 s),
// Changed (a run follows a burst of saves), Run (one guarded run; the caller
// checks the switch), Forget, the flags and the last status.
Sync::Cycle& Cycle();
// The preferences page's settings sync line.
std::string Info();

// The look follows a received "theme" through this (the theme sits above the sync).
void SetThemeRefresh(std::function<void()> refresh);

}  // namespace SetSync

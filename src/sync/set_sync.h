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

namespace SetSync {

inline constexpr const char* kCloudFile = "reglages.txt";
inline constexpr const char* kBaseFile = "reglages-sync.txt";
inline constexpr int kDelayMs = 3000;

// Runs one sync when it is switched on, then again every 60 s.
void Start();
// The settings changed: a sync run follows when it is switched on.
void Changed();
// The deferred run after a change.
void Flush();
// One sync run under the busy flag; "" while one is under way. confirmed:
// the user asked for it, and a run that would delete many rows goes ahead. The caller
// checks the switch.
std::string Run(bool confirmed = false);
// The preferences page's settings sync line.
std::string Info();
// The sync was switched off: the base goes, so the next run takes every key
// the shared copy holds.
void Forget();

// The look follows a received "theme" through this (the theme sits above the sync).
void SetThemeRefresh(std::function<void()> refresh);

// The run body: the status text.
std::string DoRun(bool confirmed = false);

bool Busy();
bool Pending();
std::string LastStatus();

namespace testing {
void Reset();
}

}  // namespace SetSync

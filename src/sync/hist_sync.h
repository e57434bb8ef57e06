#pragma once
// The history sync.

namespace HistSync {

// Runs one sync when it is switched on, then again every 60 s.
void Start();

// The history files were written: schedules a flush when that sync is on and idle.
void Changed();

}  // namespace HistSync

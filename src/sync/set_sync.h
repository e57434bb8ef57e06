#pragma once
// The settings sync.

namespace SetSync {

// Runs one sync when it is switched on, then again every 60 s.
void Start();

// The settings changed: schedules a sync run when that sync is on and idle.
void Changed();

}  // namespace SetSync

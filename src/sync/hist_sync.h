#pragma once
// The history sync.

namespace HistSync {

// The history files were written: schedules a flush when that sync is on and idle.
void Changed();

}  // namespace HistSync

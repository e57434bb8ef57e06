#pragma once
// The settings sync.

namespace SetSync {

// The settings changed: schedules a sync run when that sync is on and idle.
void Changed();

}  // namespace SetSync

#pragma once
// The favorites sync.

namespace FavSync {

// Runs one sync when it is switched on, then again every 60 s.
void Start();
// The favorites were saved: a sync is to follow when it is switched on.
void Changed();

}  // namespace FavSync

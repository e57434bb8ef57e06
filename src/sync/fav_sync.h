#pragma once
// The favorites sync.

namespace FavSync {

// Runs one sync when it is switched on, then again every 60 s.
void Start();

}  // namespace FavSync

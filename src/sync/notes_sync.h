#pragma once
// The notes sync.

namespace NotesSync {

// Runs one sync when it is switched on, then again every 60 s.
void Start();
// The highlights changed: a sync run follows when it is switched on.
void Changed();

}  // namespace NotesSync

#pragma once
// The notes sync.

namespace NotesSync {

// Runs one sync when it is switched on, then again every 60 s.
void Start();

}  // namespace NotesSync

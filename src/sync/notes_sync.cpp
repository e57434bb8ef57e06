#include "sync/notes_sync.h"

#include "core/settings.h"
#include "sync/sync_cycle.h"

namespace NotesSync {
namespace {

// The run body comes with the notes sync itself.
std::string DoRun() { return ""; }

Sync::Cycle& TheCycle() {
  static Sync::Cycle cycle({.switched_on = [] { return Settings::SyncNotes; },
                            .delay_ms = kDelayMs,
                            .failure = "La synchronisation des surlignages a échoué.",
                            .body = DoRun});
  return cycle;
}

}  // namespace

std::string Run() { return TheCycle().Run(); }
void Changed() { TheCycle().Changed(); }
void Flush() { TheCycle().Flush(); }
void Start() { TheCycle().Start(); }

std::string Info() { return "Désactivée."; }
void Forget() {}

bool Busy() { return TheCycle().Busy(); }
bool Pending() { return TheCycle().Pending(); }
std::string LastStatus() { return TheCycle().LastStatus(); }

namespace testing {
void Reset() { TheCycle().Reset(); }
}  // namespace testing

}  // namespace NotesSync

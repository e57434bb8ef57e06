#include "sync/notes_sync.h"

#include "core/settings.h"
#include "platform/loop.h"

namespace NotesSync {
namespace {

// The sync itself comes with the cloud sync.
void Run() {}

}  // namespace

void Start() {
  if (Settings::SyncNotes) Run();
  platform::CallLater(60000, Start);
}

// The run it starts comes with the cloud sync.
void Changed() {}

}  // namespace NotesSync

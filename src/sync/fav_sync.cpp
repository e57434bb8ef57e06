#include "sync/fav_sync.h"

#include "core/settings.h"
#include "platform/loop.h"

namespace FavSync {
namespace {

// The sync itself comes with the cloud sync.
void Run() {}

}  // namespace

void Start() {
  if (Settings::SyncFavs) Run();
  platform::CallLater(60000, Start);
}

// Scheduling a run after a change comes with the cloud sync.
void Changed() {}

}  // namespace FavSync

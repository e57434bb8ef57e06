#include "sync/set_sync.h"

#include "core/settings.h"
#include "platform/loop.h"

namespace SetSync {
namespace {

// The sync itself comes with the cloud sync.
void Run() {}

}  // namespace

void Changed() {}

void Start() {
  if (Settings::SyncPrefs) Run();
  platform::CallLater(60000, Start);
}

}  // namespace SetSync

#include "sync/hist_sync.h"

#include "core/settings.h"
#include "platform/loop.h"

namespace HistSync {
namespace {

// The sync itself comes with the cloud sync.
void Run() {}

}  // namespace

void Changed() {}

void Start() {
  if (Settings::SyncHist) Run();
  platform::CallLater(60000, Start);
}

}  // namespace HistSync

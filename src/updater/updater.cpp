#include "updater/updater.h"

#include "core/settings.h"
#include "platform/loop.h"

namespace Updater {

void AutoCheckIfDue() {
  if (!Settings::AutoUpdate) return;
  if (platform::WallSeconds() - Settings::LastUpdateCheck < 10800) return;
  Check(false);
}

// The check itself comes with the updater.
void Check(bool) {}

}  // namespace Updater

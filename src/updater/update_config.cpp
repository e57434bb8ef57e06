#include "updater/update_config.h"

// Set when updates are published (cmake -DDORV_UPDATE_URL=... -DDORV_UPDATE_KEY=...);
// empty, the updater is not configured and never checks.
#ifndef DORV_UPDATE_URL
#define DORV_UPDATE_URL ""
#endif
#ifndef DORV_UPDATE_KEY
#define DORV_UPDATE_KEY ""
#endif

namespace Updater {
const char* const kUpdateURL = DORV_UPDATE_URL;
const char* const kUpdateKey = DORV_UPDATE_KEY;
}  // namespace Updater

#include "sync/hist_sync.h"

namespace HistSync {

void Changed() {}

}  // namespace HistSync

#include "sync/set_sync.h"

namespace SetSync {

void Changed() {}

}  // namespace SetSync

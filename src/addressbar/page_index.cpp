#include "addressbar/page_index.h"

namespace PageIndex {

void Clear() {}

}  // namespace PageIndex

#include "addressbar/page_index.h"

namespace PageIndex {

void Clear() {}

// Indexing pages comes with the address bar's suggestions.
void Learn(const std::string&, const std::string&) {}

}  // namespace PageIndex

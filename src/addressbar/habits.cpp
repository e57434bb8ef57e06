#include "addressbar/habits.h"

namespace Habits {

void Clear() {}

// Learning habits comes with the address bar's suggestions.
void Learn(const std::string&, bool) {}

}  // namespace Habits

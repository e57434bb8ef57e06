#include "addressbar/habits.h"

namespace Habits {

void Clear() {}

}  // namespace Habits

#include "window/theme.h"

namespace Theme {

void Setup() {}

}  // namespace Theme

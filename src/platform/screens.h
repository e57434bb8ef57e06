#pragma once
// The monitors of the display, in the order the display reports them.

#include <vector>

#include "platform/geometry.h"

namespace platform {

struct Screen {
  Rect bounds;     // the whole monitor, in the display's logical pixels
  Rect work_area;  // the part left free by panels and docks
};

// Empty when there is no display.
std::vector<Screen> Screens();

}  // namespace platform

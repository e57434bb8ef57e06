#pragma once
// The colours of tab groups, by group colour number.

#include "platform/color.h"

namespace TabGroups {

// 1 blue, 2 red, 3 orange, 4 yellow, 5 green, 6 purple, 7 pink; any other number grey.
platform::Color ColorFor(int number);

}  // namespace TabGroups

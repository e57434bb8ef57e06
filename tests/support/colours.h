#pragma once
// Colours read back from the screen or a picture, compared with the slack
// that antialiasing and blending leave.

#include <cstdlib>

#include "platform/color.h"

namespace testsupport {

// Each channel of a within by of b's; the opacity too when asked.
inline bool Near(platform::Color a, platform::Color b, int by = 3, bool with_opacity = false) {
  return std::abs(a.Red() - b.Red()) <= by && std::abs(a.Green() - b.Green()) <= by &&
         std::abs(a.Blue() - b.Blue()) <= by && (!with_opacity || std::abs(a.Opacity() - b.Opacity()) <= by);
}

}  // namespace testsupport

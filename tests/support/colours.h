#pragma once
// Colours read back from the screen or a picture, compared with the slack
// that antialiasing and blending leave.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/color.h"

namespace testsupport {

// Each channel of a within by of b's; the opacity too when asked.
inline bool Near(platform::Color a, platform::Color b, int by = 3, bool with_opacity = false) {
  return std::abs(a.Red() - b.Red()) <= by && std::abs(a.Green() - b.Green()) <= by &&
         std::abs(a.Blue() - b.Blue()) <= by && (!with_opacity || std::abs(a.Opacity() - b.Opacity()) <= by);
}

// The relative luminance of a colour, 0 for black to 1 for white.
inline double Luminance(platform::Color c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.Red()) + 0.7152 * channel(c.Green()) + 0.0722 * channel(c.Blue());
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
inline double Contrast(platform::Color a, platform::Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace testsupport

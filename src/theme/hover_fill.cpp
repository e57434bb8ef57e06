/*
 * Turns a hover level into a faint translucent box, reading the look once per draw so that colour
 * and opacity agree.
 */
#include "theme/hover_fill.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "theme/theme.h"

namespace HoverFill {

int Opacity(double level, bool pressed, bool dark) {
  if (level <= 0) return 0;
  const double strength = std::min(1.0, level) * (pressed ? 0.13 : 0.065);
  // Level 1, not pressed, light: 255 × 0.065 = 16.6, so 17; pressed in the dark look, 49.7 gives
  // 50.
  return static_cast<int>(std::lround(255 * strength * (dark ? 1.5 : 1.0)));
}

void Draw(platform::Graphics& g, double x, double y, double width, double height, double radius, double level,
          bool pressed) {
  if (level <= 0) return;
  const bool dark = Theme::IsDark();
  g.SetColor(platform::Color::Hex(dark ? 0xFFFFFF : 0x1C2030, Opacity(level, pressed, dark)));
  if (2 * radius >= std::min(width, height))
    g.FillOval(x, y, width, height);
  else
    g.FillRoundRect(x, y, width, height, radius);
}

}  // namespace HoverFill

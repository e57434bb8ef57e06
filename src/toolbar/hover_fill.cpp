#include "toolbar/hover_fill.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "window/theme.h"

namespace HoverFill {

void Draw(platform::Graphics& g, double x, double y, double width, double height, double radius, double level,
          bool pressed) {
  if (level <= 0) return;
  const double f = std::min(1.0, level) * (pressed ? 0.13 : 0.065) * 255;
  if (Theme::IsDark())
    g.SetColor(platform::Color::Hex(0xFFFFFF, static_cast<int>(std::lround(f * 1.5))));
  else
    g.SetColor(platform::Color::Hex(0x1C2030, static_cast<int>(std::lround(f))));
  if (2 * radius >= std::min(width, height))
    g.FillOval(x, y, width, height);
  else
    g.FillRoundRect(x, y, width, height, radius);
}

}  // namespace HoverFill

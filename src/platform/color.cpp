#include "platform/color.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

int Channel(double unit) { return static_cast<int>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0)); }

}  // namespace

Color Color::HSV(double hue, double saturation, double value, int transparency) {
  saturation = std::clamp(saturation, 0.0, 1.0);
  value = std::clamp(value, 0.0, 1.0);
  double h = hue - std::floor(hue);  // wraps into [0, 1)
  double sector = h * 6.0;
  int i = static_cast<int>(std::floor(sector)) % 6;
  double f = sector - std::floor(sector);
  double p = value * (1.0 - saturation);
  double q = value * (1.0 - saturation * f);
  double t = value * (1.0 - saturation * (1.0 - f));
  double r = 0, g = 0, b = 0;
  switch (i) {
    case 0:
      r = value;
      g = t;
      b = p;
      break;
    case 1:
      r = q;
      g = value;
      b = p;
      break;
    case 2:
      r = p;
      g = value;
      b = t;
      break;
    case 3:
      r = p;
      g = q;
      b = value;
      break;
    case 4:
      r = t;
      g = p;
      b = value;
      break;
    default:
      r = value;
      g = p;
      b = q;
      break;
  }
  return RGB(Channel(r), Channel(g), Channel(b), transparency);
}

double Color::Hue() const {
  int r = Red(), g = Green(), b = Blue();
  int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi == lo) return 0.0;
  double d = hi - lo, h;
  if (hi == r)
    h = (g - b) / d;
  else if (hi == g)
    h = 2.0 + (b - r) / d;
  else
    h = 4.0 + (r - g) / d;
  h /= 6.0;
  return h < 0 ? h + 1.0 : h;
}

double Color::Saturation() const {
  int hi = std::max({Red(), Green(), Blue()}), lo = std::min({Red(), Green(), Blue()});
  return hi == 0 ? 0.0 : static_cast<double>(hi - lo) / hi;
}

double Color::Value() const { return std::max({Red(), Green(), Blue()}) / 255.0; }

RGBA ToRGBA(Color color) {
  return {color.Red() / 255.0, color.Green() / 255.0, color.Blue() / 255.0, color.Opacity() / 255.0};
}

}  // namespace platform

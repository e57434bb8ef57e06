#include "theme/theme_palette.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "theme/theme.h"

namespace Theme {
namespace {

int BlendByte(int light, int dark, double mix) {
  return static_cast<int>(std::lround(light + (dark - light) * mix));
}

double Linear(int channel) {
  const double v = channel / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(int r, int g, int b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }

// The least a coloured ink's luminance is on the dark cards: 4.5:1 on their panel and lighter rows.
constexpr double kDarkInkLuminance = 0.3;

}  // namespace

Color Blend(Color light, Color dark, double mix) {
  if (mix <= 0.0) return light;
  if (mix >= 1.0) return dark;
  return Color::RGB(BlendByte(light.Red(), dark.Red(), mix), BlendByte(light.Green(), dark.Green(), mix),
                    BlendByte(light.Blue(), dark.Blue(), mix),
                    BlendByte(light.Transparency(), dark.Transparency(), mix));
}

Color Mix(Color light, Color dark) { return Blend(light, dark, FadeMix()); }

Color P(Color light, Color dark) { return Mix(light, dark); }

Color Ink() { return Mix(Color::Hex(0x1D1D1F), Color::Hex(0xF2F2F6)); }
Color Mut() { return Mix(Color::Hex(0x66666B), Color::Hex(0x9C9CA6)); }
Color Panel() { return Mix(Color::Hex(0xFAFAFC), Color::Hex(0x2A2B31)); }
Color Edge() { return Mix(Color::Hex(0x000000, 30), Color::Hex(0xFFFFFF, 40)); }
Color Blue() { return Mix(Color::Hex(0x3478F6), Color::Hex(0x3F86F2)); }
Color Capsule() { return Mix(Color::Hex(0xFFFFFF), Color::Hex(0x3A3B42)); }
Color Accent() { return Mix(Color::Hex(0x0A64D8), Color::Hex(0x4C9BFF)); }

Color Wash(int transparency) {
  return Mix(Color::RGB(0, 0, 0, transparency), Color::RGB(255, 255, 255, transparency));
}

Color InkFor(int red, int green, int blue, double opacity) {
  return Mix(InkPick(false, red, green, blue, opacity), InkPick(true, red, green, blue, opacity));
}

Color InkPick(bool dark, int red, int green, int blue, double opacity) {
  // NaN counts as invisible rather than slipping through the clamp.
  opacity = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
  int r = std::clamp(red, 0, 255), g = std::clamp(green, 0, 255), b = std::clamp(blue, 0, 255);
  if (dark) {
    int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo >= 45) {
      if (b > 200 && r < 60) {
        r = 76, g = 155, b = 255;
      } else {
        // A red or green made for a light card is lifted towards white until it reads on a dark one.
        for (int step = 1; step <= 16 && Luminance(r, g, b) < kDarkInkLuminance; ++step) {
          r += (255 - r) / 8, g += (255 - g) / 8, b += (255 - b) / 8;
        }
      }
    } else if (lo > 200) {
      r = 44, g = 45, b = 52;
    } else if (hi <= 150) {
      // Never darker than 180: a text in it still reads on a card's lighter rows.
      r = std::clamp(265 - r, 180, 255), g = std::clamp(265 - g, 180, 255), b = std::clamp(265 - b, 180, 255);
    }
  }
  return Color::RGB(r, g, b, 255 - static_cast<int>(std::lround(255.0 * opacity)));
}

Color LabelColor(Color color) { return Mix(LabelPick(false, color), LabelPick(true, color)); }

Color LabelPick(bool dark, Color color) {
  if (!dark) return color;
  if (color.value == 0) return Color::Hex(0xF2F2F6);
  if (color.Saturation() > 0.45)
    return Color::HSV(color.Hue(), 0.7 * color.Saturation(), std::min(1.0, color.Value() + 0.4));
  // A grey meant to read on a light ground keeps 4.5:1 on a dark one: never darker than 0.63.
  const double value = 0.95 - 0.85 * color.Value();
  return Color::HSV(0.0, 0.0, color.Value() < 0.6 ? std::max(0.63, value) : std::max(0.3, value));
}

void DrawCardBack(platform::Graphics& g, double x, double y, double w, double h, double radius) {
  g.SetPenWidth(1);
  for (int i = 1; i <= 10; ++i) {
    const double f = 1 - i / 11.0;
    g.SetColor(Color::Hex(0x000000, static_cast<int>(std::lround(26 * f * f))));
    g.StrokeRoundRect(x - i, y - i + 4, w + 2 * i, h + 2 * i, radius + i);
  }
  g.SetColor(Panel());
  g.FillRoundRect(x, y, w, h, radius);
  g.SetColor(Edge());
  g.StrokeRoundRect(x, y, w, h, radius);
}

}  // namespace Theme

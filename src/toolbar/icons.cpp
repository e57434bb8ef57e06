#include "toolbar/icons.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "platform/graphics.h"
#include "platform/text_case.h"
#include "tab/favicons.h"
#include "window/theme.h"
#include "window/theme_palette.h"

namespace Icons {
namespace {

using platform::Color;

// The glyphs of the light and the dark sheet; like any picture they switch
// when the fade passes its middle.
Color GlyphColor() { return Theme::IsDark() ? Color::Hex(0xB4BACB) : Color::Hex(0x5C6678); }

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void DrawCross(platform::Graphics& g, double x, double y, double size) {
  const double arm = 4 * size * 0.22;
  g.SetColor(GlyphColor());
  g.SetPenWidth(1.5);
  g.DrawLine(x - arm, y - arm, x + arm, y + arm);
  g.DrawLine(x - arm, y + arm, x + arm, y - arm);
  g.SetPenWidth(1);
}

void DrawPlus(platform::Graphics& g, double x, double y, double size) {
  const double arm = 3.4 * size * 0.25;
  g.SetColor(GlyphColor());
  g.SetPenWidth(1.6);
  g.DrawLine(x - arm, y, x + arm, y);
  g.DrawLine(x, y - arm, x, y + arm);
  g.SetPenWidth(1);
}

void DrawInfo(platform::Graphics& g, double x, double y, double size) {
  const double side = 1.3 * size;
  const double cx = x + size / 2, cy = y + size / 2;
  const double r = side * 0.34;
  g.SetColor(GlyphColor());
  g.SetPenWidth(1.4);
  g.StrokeOval(cx - r, cy - r, 2 * r, 2 * r);
  g.FillOval(cx - 1.1, cy - r * 0.55 - 1.1, 2.2, 2.2);
  g.SetPenWidth(1.7);
  g.DrawLine(cx, cy - r * 0.15, cx, cy + r * 0.55);
  g.SetPenWidth(1);
}

std::string BadgeLetter(const std::string& title) {
  const std::string trimmed = Text::Trim(title);
  if (trimmed.empty()) return "•";
  return platform::text::Upper(Text::LeftChars(trimmed, 1));
}

void DrawSiteIcon(platform::Graphics& g, double x, double y, double size, const std::string& url,
                  const std::string& title) {
  if (std::optional<platform::Picture> icon = Favicons::ForURL(url)) {
    g.DrawPicture(*icon, x, y, size, size);
    return;
  }
  g.SetColor(Color::Hex(0x0A64D8));
  g.FillOval(x, y, size, size);
  const std::string letter = BadgeLetter(title);
  g.SetColor(Color::Hex(0xFFFFFF));
  g.SetFontSize(9);
  g.SetBold(true);
  g.DrawText(letter, x + (size - g.TextWidth(letter)) / 2, y + size / 2 + 3);
  g.SetBold(false);
}

void DrawSpinner(platform::Graphics& g, double x, double y, double size, int progress) {
  const double cx = x + size / 2, cy = y + size / 2;
  const double r = size / 2 - 1.8;
  auto point = [&](double degrees) {
    const double a = degrees * kPi / 180;
    return std::pair{cx + r * std::cos(a), cy + r * std::sin(a)};
  };
  auto segments = [&](double from, double sweep, int count) {
    for (int i = 0; i < count; ++i) {
      auto [x1, y1] = point(from + sweep * i / count);
      auto [x2, y2] = point(from + sweep * (i + 1) / count);
      g.DrawLine(x1, y1, x2, y2);
    }
  };
  g.SetPenWidth(2);
  g.SetColor(Theme::P(Color::Hex(0xD6DBE3), Color::Hex(0x4A4C55)));
  segments(0, 360, 36);
  const int p = std::clamp(progress, 3, 100);
  const double sweep = 3.6 * p;
  g.SetColor(Theme::Accent());
  segments(-90, sweep, static_cast<int>(std::ceil(sweep / 5)));
  g.SetPenWidth(1);
}

}  // namespace Icons

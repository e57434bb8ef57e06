#include "privacy/private_art.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "core/text.h"
#include "platform/graphics.h"

namespace PrivateArt {
namespace {

using platform::Color;

constexpr double kPi = 3.14159265358979323846;

double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// Fast start, gentle end.
double EaseOut(double x) {
  const double c = 1 - Clamp01(x);
  return 1 - c * c * c;
}

// Overshoots a little past 1 before it settles: the badge's spring.
double Spring(double x) {
  const double u = Clamp01(x) - 1, over = 1.70158;
  return 1 + (over + 1) * u * u * u + over * u * u;
}

Color Tint(std::uint32_t rrggbb, double opacity) {
  return Color::Hex(rrggbb, static_cast<int>(std::lround(255 * Clamp01(opacity))));
}

// A soft disc: stacked circles, each a little smaller and adding a little
// more colour towards the middle.
void Glow(platform::Graphics& g, double x, double y, double radius, std::uint32_t rrggbb, double opacity) {
  constexpr int kLayers = 14;
  for (int k = 0; k < kLayers; ++k) {
    const double r = radius * (1 - 0.065 * k);
    g.SetColor(Tint(rrggbb, opacity / kLayers));
    g.FillOval(x - r, y - r, 2 * r, 2 * r);
  }
}

void Eye(platform::Graphics& g, double cx, double cy, double side, double slash, Color tile, double s) {
  g.SetColor(Tint(0xFFFFFF, s));
  g.SetPenWidth(std::max(2.0, 0.04 * side));
  g.StrokeOval(cx - 0.26 * side, cy - 0.15 * side, 0.52 * side, 0.3 * side);
  g.FillOval(cx - 0.07 * side, cy - 0.07 * side, 0.14 * side, 0.14 * side);
  if (slash > 0.01) {
    const double x1 = cx - 0.3 * side, y1 = cy - 0.26 * side;
    const double x2 = x1 + 0.6 * side * slash, y2 = y1 + 0.52 * side * slash;
    // A band of the badge's colour under the white stroke cuts the eye's outline.
    g.SetColor(
        Color::RGB(tile.Red(), tile.Green(), tile.Blue(), 255 - static_cast<int>(std::lround(255 * s))));
    g.SetPenWidth(0.1 * side);
    g.DrawLine(x1, y1 + 3, x2, y2 + 3);
    g.SetColor(Tint(0xFFFFFF, s));
    g.SetPenWidth(0.055 * side);
    g.DrawLine(x1, y1, x2, y2);
  }
  g.SetPenWidth(1);
}

}  // namespace

double Strength(double t) {
  if (t < 0 || t > 1) return 0;
  if (t < 0.2) return EaseOut(t / 0.2);
  if (t < 0.7) return 1;
  return 1 - EaseOut((t - 0.7) / 0.3);
}

void Draw(platform::Graphics& g, double width, double height, double t, const std::string& mode) {
  const double s = Strength(t);
  if (s <= 0.003) return;
  const bool on = Text::EqualsNoCase(mode, "on");
  const double cx = width / 2, cy = height / 2 - 6;

  g.Save();
  g.SetColor(Color::RGB(18, 14, 44, 255 - static_cast<int>(std::lround(255 * 0.94 * s))));
  g.FillRect(0, 0, width, height);

  const double sway = std::sin(2 * kPi * t);
  Glow(g, cx - 100 + 22 * sway, cy - 50, 280, 0x6854E8, 0.34 * s);
  Glow(g, cx + 140 - 22 * sway, cy + 170, 260, 0x2E6EE6, 0.26 * s);
  Glow(g, cx - 250, cy + 230, 210, 0xB060EC, 0.18 * s);

  // Rings spread from the middle over the first 55 % of the veil.
  const double spread = Clamp01(t / 0.55);
  if (spread > 0 && spread < 1) {
    g.SetPenWidth(2);
    for (int i = 0; i < 3; ++i) {
      const double ri = Clamp01(spread - 0.14 * i);
      if (ri <= 0) continue;
      const double r = 60 + EaseOut(ri) * std::max(width, height) * 0.55;
      g.SetColor(Tint(0xBEB0FF, (1 - ri) * 0.5 * s));
      g.StrokeOval(cx - r, cy - r, 2 * r, 2 * r);
    }
    g.SetPenWidth(1);
  }

  // The badge springs in, and swells a little as the veil goes.
  double scale = 0.55 + 0.45 * Spring(t / 0.3);
  if (t > 0.7) scale += 0.12 * (t - 0.7) / 0.3;
  const double side = 112 * scale, x0 = cx - side / 2, y0 = cy - side / 2;
  const std::uint32_t tile = on ? 0x6754EE : 0x4A80E2;
  g.SetColor(Tint(0x000000, 0.28 * s));
  g.FillRoundRect(x0 - 2, y0 + 16, side + 4, side, 0.15 * side);
  g.SetColor(Tint(tile, s));
  g.FillRoundRect(x0, y0, side, side, 0.15 * side);
  g.SetColor(Tint(0xFFFFFF, 0.18 * s));
  g.FillRoundRect(x0 + 0.04 * side, y0 + 0.03 * side, 0.92 * side, 0.46 * side, 0.13 * side);
  // The eye's slash draws in as private browsing begins and pulls back as it ends.
  const double slash = on ? EaseOut((t - 0.18) / 0.3) : 1 - EaseOut((t - 0.12) / 0.3);
  Eye(g, cx, cy, side, slash, Color::Hex(tile), s);

  // The two lines fade in and rise into place once the badge is there.
  const double shown = t > 0.7 ? s : s * Clamp01((t - 0.16) / 0.22);
  const double slide = (1 - EaseOut((t - 0.16) / 0.3)) * 14;
  const double below = cy + 56;
  const std::string title = Loc::T(on ? "Navigation privée activée" : "Navigation privée désactivée");
  const std::string line = Loc::T(on ? "Rien de ce que vous faites ici n'est enregistré."
                                     : "Cookies, cache et données de sites effacés.");
  g.SetFont({"", 26, true});
  g.SetColor(Tint(0xFFFFFF, shown));
  g.DrawText(title, cx - g.TextWidth(title) / 2, below + 52 + slide);
  g.SetFont({"", 15, false});
  g.SetColor(Tint(0xCDC6F0, 0.9 * shown));
  g.DrawText(line, cx - g.TextWidth(line) / 2, below + 82 + slide);
  g.Restore();
}

}  // namespace PrivateArt

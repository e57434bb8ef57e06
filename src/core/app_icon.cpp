#include "core/app_icon.h"

#include <cmath>

namespace AppIcon {

void Paint(platform::Graphics& g, double x, double y, double size) {
  const double s = size;
  g.Save();
  g.Translate(x, y);
  // A margin as desktop icons keep, so that the shadowless square sits with its neighbours.
  const double m = s * 0.06, side = s - 2 * m, radius = side * 0.23;
  g.ClipRoundRect(m, m, side, side, radius);
  g.SetColor(platform::Color::RGB(10, 100, 216));
  g.FillRect(m, m, side, side);
  // A lighter sky over the upper part gives the square some depth.
  g.SetColor(platform::Color::RGB(40, 132, 240));
  g.FillOval(m - side * 0.35, m - side * 0.95, side * 1.7, side * 1.45);
  g.SetColor(platform::Color::RGB(8, 79, 165, 150));
  g.FillOval(m - side * 0.2, m + side * 0.78, side * 1.4, side * 0.6);

  const double cx = s / 2, cy = s / 2, ring = side * 0.30;
  g.SetColor(platform::Color::RGB(255, 255, 255, 40));
  g.SetPenWidth(side * 0.055);
  g.StrokeOval(cx - ring, cy - ring, 2 * ring, 2 * ring);
  // Four short marks on the ring, as on a dial.
  g.SetPenWidth(side * 0.03);
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 2;
    g.DrawLine(cx + std::cos(a) * ring * 0.72, cy + std::sin(a) * ring * 0.72, cx + std::cos(a) * ring * 0.86,
               cy + std::sin(a) * ring * 0.86);
  }

  // The needle, pointing north-east: a white half and a warm half.
  const double len = ring * 0.95, wide = ring * 0.24;
  const double ax = std::cos(-M_PI / 4), ay = std::sin(-M_PI / 4);  // towards the tip
  const double px = -ay, py = ax;                                     // across the needle
  platform::Path north, south;
  north.MoveTo(cx + ax * len, cy + ay * len);
  north.LineTo(cx + px * wide, cy + py * wide);
  north.LineTo(cx - px * wide, cy - py * wide);
  north.Close();
  south.MoveTo(cx - ax * len, cy - ay * len);
  south.LineTo(cx + px * wide, cy + py * wide);
  south.LineTo(cx - px * wide, cy - py * wide);
  south.Close();
  g.SetColor(platform::Color::RGB(255, 255, 255));
  g.FillPath(north);
  g.SetColor(platform::Color::RGB(255, 106, 61));
  g.FillPath(south);
  g.SetColor(platform::Color::RGB(255, 255, 255));
  g.FillOval(cx - wide * 0.45, cy - wide * 0.45, wide * 0.9, wide * 0.9);
  g.Restore();
}

platform::Picture Make(int size) {
  platform::Picture picture(size, size);
  picture.Paint([size](platform::Graphics& g) { Paint(g, 0, 0, size); });
  return picture;
}

void PaintFallback(platform::Graphics& g, double width, double height) {
  g.SetColor(platform::Color::RGB(10, 100, 216));
  g.FillRoundRect(0, 0, width, height, 6.5);
  g.SetFont({"", 22, true, false});
  g.SetColor(platform::Color::RGB(255, 255, 255));
  g.DrawText("Dw", (width - g.TextWidth("Dw")) / 2, height / 2 + 8);
  g.SetBold(false);
}

}  // namespace AppIcon

// The glyphs drawn with lines and shapes. Coordinates of a centred glyph are
// fractions of its size in the box of side s centred on (x, y).
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/text.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/text_case.h"
#include "tab/favicons.h"
#include "theme/icons.h"
#include "theme/theme_palette.h"

namespace Icons {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The box of a centred glyph: At(a, b) is the point a·s across and b·s down.
struct Box {
  // Built from the centre but kept as the top left corner: centre (20, 20) and size 16 give left
  // 12, and X(0.5) is 20 again.
  double left, top, s;
  Box(double x, double y, double size) : left(x - size / 2), top(y - size / 2), s(size) {}
  double X(double a) const { return left + a * s; }
  double Y(double b) const { return top + b * s; }
};

// Lines drawn with a pen that scales with the glyph, never thinner than floor.
void Pen(Graphics& g, double width) {
  g.SetPenWidth(width);
  g.SetLineEnds(platform::LineEnds::Round);
}
// A share of 0.09 gives 1.98 at size 22, but at size 12 only 1.08, so a floor of 1.3 takes over
// and the lines stay visible.
void PenOf(Graphics& g, const Box& b, double share, double floor) { Pen(g, std::max(floor, share * b.s)); }

// Back to the pen every glyph starts from.
void PenBack(Graphics& g) {
  g.SetPenWidth(1);
  g.SetLineEnds(platform::LineEnds::Butt);
}

void Line(Graphics& g, const Box& b, double a1, double b1, double a2, double b2) {
  g.DrawLine(b.X(a1), b.Y(b1), b.X(a2), b.Y(b2));
}

// Corner arcs are given as the corner ellipse's width: half of it is the radius.
void StrokeRound(Graphics& g, const Box& b, double a, double c, double w, double h, double arc) {
  g.StrokeRoundRect(b.X(a), b.Y(c), w * b.s, h * b.s, arc * b.s / 2);
}

}  // namespace

void DrawSpinner(Graphics& g, double x, double y, double s, int /*phase*/, int percent) {
  const double cx = x + s / 2, cy = y + s / 2;
  // The 2-wide pen reaches 1 beyond the radius, so 1.8 keeps the ring inside the square.
  const double r = s / 2 - 1.8;
  // Draws a short straight piece of the circle between two angles in degrees; -90 is the top and
  // larger angles go clockwise, as y grows downwards.
  auto chord = [&](double from, double to) {
    const double a = from * kPi / 180, e = to * kPi / 180;
    g.DrawLine(cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(e), cy + r * std::sin(e));
  };
  g.SetPenWidth(2);
  g.SetColor(Theme::P(Color::Hex(0xD6DBE3), Color::Hex(0x4A4C55)));
  // Thirty-six pieces of 10 degrees close the track.
  for (int i = 0; i < 36; ++i) chord(10.0 * i - 90, 10.0 * i - 80);
  // At least 3 percent, an arc of 10.8 degrees, so that a load that has just begun already shows.
  const int p = std::clamp(percent, 3, 100);
  const double sweep = 3.6 * p;
  // Enough equal pieces that none exceeds 5 degrees and the last ends exactly at the sweep: 50
  // percent is 180 degrees in 36 pieces, 3 percent is 10.8 degrees in 3.
  const int n = static_cast<int>(std::ceil(sweep / 5));
  g.SetColor(Theme::Accent());
  for (int j = 0; j < n; ++j) chord(j * sweep / n - 90, (j + 1) * sweep / n - 90);
  g.SetPenWidth(1);
}

void DrawPasswordsApp(Graphics& g, double x, double y, double s) {
  g.SetColor(Color::Hex(0x1C1C1E));
  g.FillRoundRect(x, y, s, s, 0.12 * s);
  DrawAppKey(g, x + 0.3 * s, y + 0.14 * s, s, Color::Hex(0xF5B800));
  DrawAppKey(g, x + 0.7 * s, y + 0.14 * s, s, Color::Hex(0x2B8CF5));
  // The middle key hangs lower and comes last, so its head overlaps the other two.
  DrawAppKey(g, x + 0.5 * s, y + 0.28 * s, s, Color::Hex(0x30C75A));
}

void DrawAppKey(Graphics& g, double x, double y, double s, Color colour) {
  const double e = 0.26 * s, h = 0.085 * s;
  g.SetColor(colour);
  g.FillOval(x - e / 2, y, e, e);
  // The stem starts three quarters down the head, so the two overlap and read as one piece; the
  // two teeth start from its centre line and stick out to the right.
  g.FillRoundRect(x - h / 2, y + 0.75 * e, h, 0.42 * s, h / 2);
  g.FillRoundRect(x, y + 0.75 * e + 0.24 * s, 0.1 * s, 0.055 * s, 1.5);
  g.FillRoundRect(x, y + 0.75 * e + 0.33 * s, 0.075 * s, 0.055 * s, 1.5);
  // The hole is painted in the tile's own colour, not cut out, so it looks pierced only on that
  // background. Changing the tile's colour means changing it here too.
  g.SetColor(Color::Hex(0x1C1C1E));
  g.FillOval(x - 0.17 * e, y + 0.33 * e, 0.34 * e, 0.34 * e);
}

void DrawReader(Graphics& g, double x, double y, double s, Color colour) {
  const Box b(x, y, s);
  g.SetColor(colour);
  PenOf(g, b, 0.09, 1.3);
  StrokeRound(g, b, 0.14, 0.08, 0.72, 0.84, 0.2);
  PenOf(g, b, 0.1, 1.3);
  Line(g, b, 0.3, 0.3, 0.7, 0.3);
  PenOf(g, b, 0.08, 1.2);
  Line(g, b, 0.3, 0.47, 0.7, 0.47);
  Line(g, b, 0.3, 0.62, 0.7, 0.62);
  // The last line is shorter, like the end of a paragraph.
  Line(g, b, 0.3, 0.77, 0.54, 0.77);
  PenBack(g);
}

void DrawZeltoGlyph(Graphics& g, double x, double y, double s, Color colour) {
  const Box b(x, y, s);
  g.SetColor(colour);
  PenOf(g, b, 0.09, 1.3);
  Line(g, b, 0.2, 0.1, 0.58, 0.1);
  Line(g, b, 0.58, 0.1, 0.82, 0.34);
  Line(g, b, 0.82, 0.34, 0.82, 0.82);
  StrokeRound(g, b, 0.2, 0.1, 0.62, 0.8, 0.14);
  Line(g, b, 0.58, 0.1, 0.58, 0.34);
  Line(g, b, 0.58, 0.34, 0.82, 0.34);
  PenOf(g, b, 0.08, 1.2);
  Line(g, b, 0.33, 0.52, 0.69, 0.52);
  Line(g, b, 0.33, 0.67, 0.69, 0.67);
  PenBack(g);
}

void DrawPreviewGlyph(Graphics& g, double x, double y, double s, Color colour) {
  const Box b(x, y, s);
  g.SetColor(colour);
  PenOf(g, b, 0.09, 1.3);
  StrokeRound(g, b, 0.1, 0.16, 0.8, 0.68, 0.16);
  g.StrokeOval(b.X(0.6), b.Y(0.3), 0.14 * s, 0.14 * s);
  // Each stroke of the ridge starts where the one before ends, and the round line ends fill the
  // corners.
  Line(g, b, 0.14, 0.74, 0.4, 0.5);
  Line(g, b, 0.4, 0.5, 0.58, 0.68);
  Line(g, b, 0.58, 0.68, 0.68, 0.6);
  Line(g, b, 0.68, 0.6, 0.86, 0.76);
  PenBack(g);
}

void DrawSaveGlyph(Graphics& g, double x, double y, double s, Color colour) {
  const Box b(x, y, s);
  g.SetColor(colour);
  PenOf(g, b, 0.09, 1.3);
  // The circle leaves 0.08 of the size on each side, enough for half of a pen of 0.09.
  g.StrokeOval(b.X(0.08), b.Y(0.08), 0.84 * s, 0.84 * s);
  Line(g, b, 0.5, 0.3, 0.5, 0.7);
  Line(g, b, 0.5, 0.7, 0.33, 0.53);
  Line(g, b, 0.5, 0.7, 0.67, 0.53);
  PenBack(g);
}

void DrawNoteGlyph(Graphics& g, double x, double y, double s, Color colour) {
  const Box b(x, y, s);
  g.SetColor(colour);
  PenOf(g, b, 0.085, 1.5);
  StrokeRound(g, b, 0.1, 0.14, 0.8, 0.6, 0.2);
  // The tail leaves and rejoins the bubble at 0.74, its lower edge (0.14 + 0.6).
  Line(g, b, 0.34, 0.74, 0.28, 0.9);
  Line(g, b, 0.28, 0.9, 0.5, 0.74);
  Line(g, b, 0.27, 0.36, 0.73, 0.36);
  Line(g, b, 0.27, 0.52, 0.58, 0.52);
  PenBack(g);
}

void DrawKey(Graphics& g, double x, double y, double s, Color colour) {
  const Box b(x, y, s);
  g.SetColor(colour);
  PenOf(g, b, 0.095, 1.3);
  g.StrokeOval(b.X(0.1), b.Y(0.5), 0.36 * s, 0.36 * s);
  // The bow is centred on (0.28, 0.68) with radius 0.18, so the shaft starts right on its rim; the
  // two teeth branch off the shaft.
  Line(g, b, 0.4, 0.55, 0.9, 0.1);
  Line(g, b, 0.7, 0.3, 0.84, 0.44);
  Line(g, b, 0.56, 0.43, 0.68, 0.55);
  PenBack(g);
}

void DrawFolder(Graphics& g, double x, double y, double s, Color colour) {
  // The bevel that cuts the corners. The outline is as wide as the square but only 0.78 of it
  // high, with the tab 0.16 above the rest on the left.
  const double k = 0.12 * s;
  g.SetColor(colour);
  // A fixed width, unlike the centred glyphs: the line does not thicken with the folder.
  Pen(g, 1.2);
  platform::Path outline;
  outline.MoveTo(x + k, y);
  outline.LineTo(x + 0.42 * s, y);
  outline.LineTo(x + 0.58 * s, y + 0.16 * s);
  outline.LineTo(x + s - k, y + 0.16 * s);
  outline.LineTo(x + s, y + 0.16 * s + k);
  outline.LineTo(x + s, y + 0.78 * s - k);
  outline.LineTo(x + s - k, y + 0.78 * s);
  outline.LineTo(x + k, y + 0.78 * s);
  outline.LineTo(x, y + 0.78 * s - k);
  outline.LineTo(x, y + k);
  outline.Close();
  g.StrokePath(outline);
  g.DrawLine(x, y + 0.26 * s, x + s, y + 0.26 * s);
  PenBack(g);
}

void DrawChevronDown(Graphics& g, double x, double y, double d, Color colour) {
  g.SetColor(colour);
  Pen(g, 1.4);
  // Each arm goes down as far as it goes across: with d of 4, from (x - 4, y - 2) to (x, y + 2).
  g.DrawLine(x - d, y - d / 2, x, y + d / 2);
  g.DrawLine(x, y + d / 2, x + d, y - d / 2);
  PenBack(g);
}

std::string BadgeLetter(const std::string& title) {
  // Trimmed first, so that a leading space does not become the letter.
  const std::string trimmed = Text::Trim(title);
  if (trimmed.empty()) return "•";
  return platform::text::Upper(Text::LeftChars(trimmed, 1));
}

void DrawSiteIcon(Graphics& g, double x, double y, double s, const std::string& url,
                  const std::string& title) {
  // The title matters only when no icon is found for the address.
  if (std::optional<platform::Picture> icon = Favicons::ForURL(url)) {
    g.DrawPicture(*icon, x, y, s, s);
    return;
  }
  g.SetColor(Color::Hex(0x0A64D8));
  g.FillOval(x, y, s, s);
  const std::string letter = BadgeLetter(title);
  g.SetColor(Color::Hex(0xFFFFFF));
  g.SetFontSize(9);
  g.SetBold(true);
  // The width is measured after size and weight are set, as it depends on both. The baseline lies
  // 3 below the middle, which roughly centres a 9-point capital whatever the disc's size.
  g.DrawText(letter, x + (s - g.TextWidth(letter)) / 2, y + s / 2 + 3);
  // Bold is switched off again, while the font size stays at 9 for whatever the caller draws next.
  g.SetBold(false);
}

void DrawBadgeLock(Graphics& g, double x, double y, double s, double t, Color colour) {
  // u is one unit of a 26-unit design, v the lift and l the top of the shackle: with s 26 and t 1,
  // v is 6 and l is y - 20.5.
  const double u = s / 26, v = 6 * u * t, l = y - 14.5 * u - v;
  const Color white = Color::Hex(0xFFFFFF);
  g.SetColor(white);
  g.FillOval(x - 7 * u, l, 14 * u, 14 * u);
  g.FillRect(x - 7 * u, l + 7 * u, 14 * u, 7 * u);
  g.SetColor(colour);
  // The inside of the shackle is painted over in the disc's colour, so the colour passed must be
  // the one behind the lock.
  g.FillOval(x - 4 * u, l + 3 * u, 8 * u, 8 * u);
  g.FillRect(x - 4 * u, l + 7 * u, 8 * u, 7 * u);
  if (v > 0.5) {
    g.SetColor(white);
    // Lengthens the left leg by the lift, so that it still reaches the body while the right one
    // comes free: fully lifted, the right leg ends 4 units above the body. A lift of half a pixel
    // or less needs no extension.
    g.FillRect(x - 7 * u, l + 14 * u - 1, 3 * u, 2 + v);
  }
  g.SetColor(white);
  // Painted after the shackle to cover the leg ends, which at t 0 reach 2 units into the body.
  g.FillRoundRect(x - 9 * u, y - 2.5 * u, 18 * u, 14 * u, 2.5 * u);
  g.SetColor(colour);
  g.FillOval(x - 1.9 * u, y + 1.7 * u, 3.8 * u, 3.8 * u);
  g.FillRoundRect(x - 0.9 * u, y + 4.1 * u, 1.8 * u, 3.8 * u, u / 2);
}

}  // namespace Icons

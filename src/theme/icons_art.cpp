/*
 * Draws every icon as strokes and fills into one picture, cell by cell. A shape function works in
 * its own 72-unit square and knows neither its place nor, apart from the padlock, its ink:
 * MakeSheet sets the ink, and InCell moves the origin, clips and prepares the pen before the shape
 * runs. The two shape tables fix the columns, which the lookup in icons.cpp relies on by number.
 */
#include "theme/icons_art.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/graphics.h"
#include "theme/icons.h"

namespace IconsArt {
namespace {

using platform::Color;
using platform::Graphics;
using platform::Path;

constexpr double kPi = 3.14159265358979323846;
// The stroke of every outline: 2 points at the usual 24-point size, the
// weight of the drawn glyphs. Straight strokes lie on a 3-pixel grid so that
// their edges meet whole pixels at 1× (a third of the cell) and 2×.
constexpr double kPen = 6;

using Points = std::initializer_list<std::pair<double, double>>;

// Strokes the points as a single path, so that corners are joined; closed also joins the last
// point to the first.
void Lines(Graphics& g, Points points, bool closed = false) {
  Path path;
  bool first = true;
  for (const auto& [x, y] : points) {
    if (first)
      path.MoveTo(x, y);
    else
      path.LineTo(x, y);
    first = false;
  }
  if (closed) path.Close();
  g.StrokePath(path);
}

void Disc(Graphics& g, double cx, double cy, double r) { g.FillOval(cx - r, cy - r, 2 * r, 2 * r); }
void Ring(Graphics& g, double cx, double cy, double r) { g.StrokeOval(cx - r, cy - r, 2 * r, 2 * r); }

// Makes the disc transparent again: what a shape cuts out of itself.
void EraseDisc(Graphics& g, double cx, double cy, double r) {
  // The clip limits what Clear wipes, and Restore lifts it again so that later strokes are not
  // cut.
  g.Save();
  g.ClipRoundRect(cx - r, cy - r, 2 * r, 2 * r, r);
  g.Clear(Color::RGB(0, 0, 0, 255));
  g.Restore();
}

void EraseRect(Graphics& g, double x, double y, double w, double h) {
  g.Save();
  g.ClipRect(x, y, w, h);
  g.Clear(Color::RGB(0, 0, 0, 255));
  g.Restore();
}

Path Star(double cx, double cy, double outer, double inner) {
  Path path;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, from -90, which is the top since y grows downwards; even ones
    // lie on the outer radius. For the toolbar star the first is (36, 15).
    const double a = (-90 + 36 * i) * kPi / 180;
    const double r = i % 2 == 0 ? outer : inner;
    if (i == 0)
      path.MoveTo(cx + r * std::cos(a), cy + r * std::sin(a));
    else
      path.LineTo(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  path.Close();
  return path;
}

// ---- the twelve shapes of rows 0 to 3 ----

void LeftChevron(Graphics& g) { Lines(g, {{42, 18}, {24, 36}, {42, 54}}); }
void RightChevron(Graphics& g) { Lines(g, {{30, 18}, {48, 36}, {30, 54}}); }

void Reload(Graphics& g) {
  // Clockwise round the circle from the right to the top, where the head points on.
  Path arc;
  arc.Arc(36, 37, 19, -20 * kPi / 180, 270 * kPi / 180);
  g.StrokePath(arc);
  Path head;
  // The arc ends at (36, 18), 19 above its centre, so the head's base from y 8 to 28 is centred on
  // that end and its tip points into the 70-degree gap left before the arc's start.
  head.MoveTo(48, 18);
  head.LineTo(36, 8);
  head.LineTo(36, 28);
  head.Close();
  g.FillPath(head);
  // A thin stroke round the filled head makes it one pixel larger on each side; the usual pen then
  // comes back.
  g.SetPenWidth(2);
  g.StrokePath(head);
  g.SetPenWidth(kPen);
}

void Cross(Graphics& g) {
  g.DrawLine(23, 23, 49, 49);
  g.DrawLine(49, 23, 23, 49);
}

void House(Graphics& g) {
  Lines(g, {{12, 36}, {36, 13}, {60, 36}});
  // Walls and door are a single stroke. It starts at y 30, where the roof passes at about y 27, so
  // the two 6-wide strokes overlap without a gap.
  Lines(g, {{21, 30}, {21, 58}, {31, 58}, {31, 45}, {41, 45}, {41, 58}, {51, 58}, {51, 30}});
}

void StarOutline(Graphics& g) { g.StrokePath(Star(36, 38, 23, 11.5)); }

void StarFilled(Graphics& g) {
  const Path star = Star(36, 38, 23, 11.5);
  g.FillPath(star);
  // The stroke on top of the fill gives the filled star the same outer edge as the outlined one,
  // so the icon does not change size when it turns active.
  g.StrokePath(star);
}

void Favorites(Graphics& g) {
  const Path star = Star(22, 38, 14, 7);
  g.FillPath(star);
  // The star here is smaller, so it takes a thinner pen; the three lines beside it need the full
  // one again.
  g.SetPenWidth(4);
  g.StrokePath(star);
  g.SetPenWidth(kPen);
  g.DrawLine(43, 24, 60, 24);
  g.DrawLine(43, 36, 60, 36);
  g.DrawLine(43, 48, 60, 48);
}

void Download(Graphics& g) {
  Ring(g, 36, 36, 23);
  g.DrawLine(36, 23, 36, 47);
  Lines(g, {{27, 39}, {36, 48}, {45, 39}});
}

void Dots(Graphics& g) {
  Disc(g, 18, 36, 4.5);
  Disc(g, 36, 36, 4.5);
  Disc(g, 54, 36, 4.5);
}

void Plus(Graphics& g) {
  g.DrawLine(36, 18, 36, 54);
  g.DrawLine(18, 36, 54, 36);
}

// Arms one pixel longer at each end than those of Cross, 22 to 50 against 23 to 49.
void Close(Graphics& g) {
  g.DrawLine(22, 22, 50, 50);
  g.DrawLine(50, 22, 22, 50);
}

// ---- row 4 ----

void Padlock(Graphics& g, Color ink, bool open) {
  // The padlock takes its ink as an argument because it needs a second colour, white, for the
  // keyhole.
  g.SetColor(ink);
  Path shackle;
  if (open) {
    // Lifted, the left leg out of the body.
    shackle.MoveTo(25, 25);
    shackle.LineTo(25, 20);
    // From pi to two pi the arc runs over the top, from the left leg to the right one. Its centre
    // is at y 20 instead of 27, a lift of 7, and the left leg stops at y 25, 10 above the body.
    shackle.Arc(36, 20, 11, kPi, 2 * kPi);
    shackle.LineTo(47, 37);
  } else {
    shackle.MoveTo(25, 37);
    shackle.LineTo(25, 27);
    shackle.Arc(36, 27, 11, kPi, 2 * kPi);
    shackle.LineTo(47, 37);
  }
  g.StrokePath(shackle);
  // The body comes after the shackle to cover the leg ends, which reach y 37, 2 below its top
  // edge.
  g.FillRoundRect(15, 35, 42, 29, 7);
  g.SetColor(Color::Hex(0xFFFFFF));
  Disc(g, 36, 46, 4.5);
  g.FillRoundRect(34, 47, 4, 9, 2);
}

void InfoSign(Graphics& g) {
  Ring(g, 36, 36, 23);
  Disc(g, 36, 25, 3.75);
  g.DrawLine(36, 34, 36, 50);
}

// ---- the ten shapes of rows 5 and 6 ----

void Key(Graphics& g) {
  // The key glyph's own geometry in the cell's 60-pixel square.
  Ring(g, 22.8, 46.8, 10.8);
  // Each coordinate is 6 plus 60 times the fraction used in DrawKey: 0.4 and 0.55 give 30 and 39,
  // 0.9 and 0.1 give 60 and 12. A change to one key needs the same change in the other.
  g.DrawLine(30, 39, 60, 12);
  g.DrawLine(48, 24, 56.4, 32.4);
  g.DrawLine(39.6, 31.8, 46.8, 39);
}

void SmallA(Graphics& g) {
  Lines(g, {{25, 54}, {36, 27}, {47, 54}});
  // The bar's ends fall on the legs: at y 45 the left leg is at x 28.7.
  g.DrawLine(29, 45, 43, 45);
}

void LargeA(Graphics& g) {
  Lines(g, {{16, 60}, {36, 12}, {56, 60}});
  g.DrawLine(23, 45, 49, 45);
}

void Share(Graphics& g) {
  Lines(g, {{27, 30}, {18, 30}, {18, 60}, {54, 60}, {54, 30}, {45, 30}});
  g.DrawLine(36, 10, 36, 42);
  Lines(g, {{27, 19}, {36, 10}, {45, 19}});
}

void Printer(Graphics& g) {
  Lines(g, {{22, 27}, {22, 12}, {50, 12}, {50, 27}});
  g.StrokeRoundRect(12, 27, 48, 24, 6);
  // The sheet coming out stands in front of the body.
  EraseRect(g, 19, 39, 34, 27);
  // The 6-wide pen reaches 3 beyond these points, to x 19 and 53 and up to y 39, which are the
  // edges of the strip just cleared.
  Lines(g, {{22, 42}, {50, 42}, {50, 60}, {22, 60}}, true);
  Disc(g, 50.5, 35.5, 2.5);
}

void Code(Graphics& g) {
  Lines(g, {{21, 22}, {8, 36}, {21, 50}});
  Lines(g, {{51, 22}, {64, 36}, {51, 50}});
  g.DrawLine(41, 16, 31, 56);
}

void Viewfinder(Graphics& g) {
  Lines(g, {{13, 27}, {13, 13}, {27, 13}});
  Lines(g, {{45, 13}, {59, 13}, {59, 27}});
  Lines(g, {{59, 45}, {59, 59}, {45, 59}});
  Lines(g, {{27, 59}, {13, 59}, {13, 45}});
  Disc(g, 36, 36, 6.5);
}

void DoubleChevron(Graphics& g) {
  Lines(g, {{18, 21}, {33, 36}, {18, 51}});
  Lines(g, {{39, 21}, {54, 36}, {39, 51}});
}

void Moon(Graphics& g) {
  Disc(g, 34, 38, 23);
  // The crescent is what remains of the disc; the bite is transparent, so it shows whatever
  // background the icon is drawn on.
  EraseDisc(g, 48, 26, 19);
}

void Sun(Graphics& g) {
  Disc(g, 36, 36, 9.5);
  g.SetPenWidth(5);
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4;
    // Eight rays, 45 degrees apart, run from 17 to 24 from the centre; with the round end of the
    // 5-wide pen they start at 14.5, which leaves 5 clear of the disc.
    g.DrawLine(36 + 17 * std::cos(a), 36 + 17 * std::sin(a), 36 + 24 * std::cos(a), 36 + 24 * std::sin(a));
  }
  g.SetPenWidth(kPen);
}

using Shape = void (*)(Graphics&);

// The place in the table is the column on the sheet. Cross must follow Reload and StarFilled must
// follow StarOutline, as the active state adds one to the column.
constexpr Shape kUpper[12] = {LeftChevron, RightChevron, Reload,   Cross, House, StarOutline,
                              StarFilled,  Favorites,    Download, Dots,  Plus,  Close};
// Moon at 8 and Sun at 9 are chosen by the look, the others by the names listed in icons.cpp.
constexpr Shape kLower[10] = {Key,  SmallA,     LargeA,        Share, Printer,
                              Code, Viewfinder, DoubleChevron, Moon,  Sun};

// Draws one cell with the origin at its top left corner, nothing outside it.
template <typename Draw>
void InCell(Graphics& g, int column, int row, Draw draw) {
  g.Save();
  // Moved before clipping, so that the clip is given in the cell's own coordinates; Restore brings
  // the origin back to the sheet's corner for the next cell.
  g.Translate(column * Icons::kCell, row * Icons::kCell);
  g.ClipRect(0, 0, Icons::kCell, Icons::kCell);
  g.SetPenWidth(kPen);
  g.SetLineEnds(platform::LineEnds::Round);
  draw();
  g.Restore();
}

}  // namespace

platform::Picture MakeSheet(bool dark) {
  auto ink = [dark](std::uint32_t light, std::uint32_t night) { return Color::Hex(dark ? night : light); };
  // Indexed by row, so the order is normal, disabled, accent, secondary.
  const Color upper[4] = {ink(0x3D3D43, 0xE8E9EF), ink(0x9D9DA4, 0x5E616B), ink(0x0963D8, 0x4C9BFF),
                          ink(0x75757C, 0xA6ACBA)};
  const Color lower[2] = {ink(0x414148, 0xE8E9EF), ink(0xA6A6AD, 0x5E616B)};
  const Color green = Color::Hex(0x1D8D3D), red = Color::Hex(0xC4211E);
  const Color info = ink(0x878A93, 0xA6ACBA);

  platform::Picture sheet(Icons::kColumns * Icons::kCell, Icons::kRows * Icons::kCell);
  sheet.Paint([&](Graphics& g) {
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 12; ++column)
        InCell(g, column, row, [&] {
          g.SetColor(upper[row]);
          kUpper[column](g);
        });
    // Columns 0 to 2 are the ones DrawLock chooses from; their inks are the same in both looks.
    InCell(g, 0, 4, [&] { Padlock(g, green, false); });
    InCell(g, 1, 4, [&] { Padlock(g, red, false); });
    InCell(g, 2, 4, [&] { Padlock(g, red, true); });
    InCell(g, 3, 4, [&] {
      g.SetColor(info);
      InfoSign(g);
    });
    // Ten shapes in twelve columns: the last two cells of these rows stay empty.
    for (int row = 5; row < 7; ++row)
      for (int column = 0; column < 10; ++column)
        InCell(g, column, row, [&] {
          g.SetColor(lower[row - 5]);
          kLower[column](g);
        });
  });
  return sheet;
}

}  // namespace IconsArt

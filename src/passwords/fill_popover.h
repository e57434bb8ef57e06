#pragma once
// The autofill card under a focused login field: its measures, its painting
// and which row a point hits. Plain functions without state; the window holds
// the card's list, mode, hover and scroll, and passes them in.
//
// Coordinates are in the card's own points, y downward. The window's canvas
// is 32 wider and 28 taller than the card, which sits at (16, 4) inside it,
// leaving room for the shadow.
//
// Rows of 56 start 8 below the top; a separator follows 4 below the last row,
// then the 40 high line that offers the other passwords, then 8 of margin.

#include <string>
#include <vector>

#include "platform/color.h"

namespace platform {
class Graphics;
}

namespace FillPopover {

// The card's width.
int PanelWidth();
// The card's height with this many visible rows.
int PanelHeight(int rows);

// The visible row under y (card-relative), rows for the closing line, -1 for
// the margins, the gap around the separator and below the line. x plays no part.
int RowAt(double y, int rows);

// Paints the card in the rectangle (x, y, w, h) of the canvas.
// Visible row j shows users[top + j] and hosts[top + j]; expanded is the list
// mode (only the hovered row is blue), else every row is a blue button and
// the closing line names host. hover: the visible row under the mouse, rows
// for the closing line, -1 for none. total: the accounts in the list (a
// scroll thumb shows when more than rows).
void Draw(platform::Graphics& g, double x, double y, double w, double h, const std::vector<std::string>& users,
          const std::vector<std::string>& hosts, bool expanded, const std::string& host, int rows, int hover, int top,
          int total);

// The text cut with "…" so that it fits max_width in the current font; it
// keeps at least its first character.
std::string Fit(const platform::Graphics& g, const std::string& text, double max_width);

// Strokes the arc of radius r around (cx, cy) from angle a0 to a1 (degrees,
// 270 straight up) as 14 straight pieces, with the current pen and colour.
void Arc(platform::Graphics& g, double cx, double cy, double r, double a0, double a1);

// Strokes the fingerprint glyph centred on (cx, cy) in colour; the pen goes
// back to 1.
void DrawFingerprint(platform::Graphics& g, double cx, double cy, platform::Color colour);

// The drop shadow, the fill and the hairline edge of a card, shared with the
// save card.
void DrawBack(platform::Graphics& g, double x, double y, double w, double h);

}  // namespace FillPopover

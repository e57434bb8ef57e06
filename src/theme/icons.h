#pragma once
// The drawn icons of the painted chrome. Two sheets of 12 × 7 cells of 72
// pixels, one for the light look and one for the dark, give the toolbar's
// icons, the close cross, the plus, the padlocks and the information sign;
// the sheet of the look in force is drawn whole, switching when the fade mix
// reaches 0.5. The glyphs below them are drawn with lines and shapes at any
// size, in the colour their caller passes; each one that changes the pen puts
// it back to 1.

#include <string>

#include "platform/color.h"

namespace platform {
class Graphics;
class Picture;
}  // namespace platform

namespace Icons {

using platform::Color;
using platform::Graphics;

// ---- the sheets ----

constexpr int kCell = 72;
constexpr int kColumns = 12;
constexpr int kRows = 7;

// The sheet of the look in force (the light one when the dark one cannot be
// made); null when neither can. Each sheet is made once, at its first use.
const platform::Picture* Sprite();

// Cell (column, row) of the sheet scaled into the square of side size centred on (cx, cy).
void BlitCell(Graphics& g, const platform::Picture& sheet, int column, int row, double cx, double cy,
              double size);

// The icon of a tool id ("back", "reload", "dark", "note" ...) centred on (x, y):
// enabled false gives the faded look, active the alternate shape (stop, filled star).
void DrawToolIconAt(Graphics& g, const std::string& id, double x, double y, bool enabled, bool active);
// The same centred in g.
void DrawToolIcon(Graphics& g, const std::string& id, bool enabled, bool active);
// The icon, or pair of icons, of a toolbar item kind centred on (x, y).
void DrawItemAt(Graphics& g, const std::string& kind, double x, double y, bool enabled);

// The close cross in the square of side 4 × s centred on (x, y).
void DrawCross(Graphics& g, double x, double y, double s, Color colour);
// The plus in the square of side 3.4 × s centred on (x, y).
void DrawPlus(Graphics& g, double x, double y, double s, Color colour);
// The information sign in the square of side 1.3 × s centred on (x + s/2, y + s/2).
void DrawInfo(Graphics& g, double x, double y, double s, Color colour);
// A padlock centred in the rectangle: green and shut for kSecureGreen, red
// and shut for any other colour, red and open when open.
void DrawLock(Graphics& g, double x, double y, double w, double h, Color colour, bool open);
constexpr Color kSecureGreen = Color::Hex(0x1E8E3E);

// ---- the glyphs ----

// The loading ring in the square of side s at (x, y): a grey track and an
// accent arc clockwise from the top over percent (3 to 100). The ring stands
// still whatever the phase, so that the arc always reads from the top.
void DrawSpinner(Graphics& g, double x, double y, double s, int phase, int percent);
// The password manager's tile with its three keys in the square of side s at (x, y).
void DrawPasswordsApp(Graphics& g, double x, double y, double s);
// One upright key of that tile, the top of its head centred on (x, y); s is the tile's side.
void DrawAppKey(Graphics& g, double x, double y, double s, Color colour);
// Centred in the square of side s around (x, y):
void DrawReader(Graphics& g, double x, double y, double s, Color colour);        // page of text
void DrawZeltoGlyph(Graphics& g, double x, double y, double s, Color colour);    // folded document
void DrawPreviewGlyph(Graphics& g, double x, double y, double s, Color colour);  // framed picture
void DrawSaveGlyph(Graphics& g, double x, double y, double s, Color colour);     // arrow down in a circle
void DrawNoteGlyph(Graphics& g, double x, double y, double s, Color colour);     // speech bubble
void DrawKey(Graphics& g, double x, double y, double s, Color colour);           // key, bow lower left
// A folder outline in the square of side s at (x, y).
void DrawFolder(Graphics& g, double x, double y, double s, Color colour);
// A down chevron of half-width d centred on (x, y).
void DrawChevronDown(Graphics& g, double x, double y, double d, Color colour);
// The site icon of the address scaled into the square of side s at (x, y);
// without one, a blue disc with the first letter of the trimmed title ("•" for a blank title).
void DrawSiteIcon(Graphics& g, double x, double y, double s, const std::string& url,
                  const std::string& title);
// A white padlock for a disc of the colour, centred on x, its body's top
// 2.5/26 of s above y; t (0 to 1) lifts the shackle by up to 6/26 of s.
void DrawBadgeLock(Graphics& g, double x, double y, double s, double t, Color colour);

// The letter of a site's badge: the first character of the trimmed title in upper case, "•" when blank.
std::string BadgeLetter(const std::string& title);

}  // namespace Icons

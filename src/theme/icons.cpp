/*
 * Turns tool ids and toolbar item kinds into cells of an icon sheet and scales them into place. An
 * item kind becomes one or two tool ids, an id becomes a cell, and the cell is copied from
 * whichever sheet Sprite returns at that moment, so a change of look shows at the next paint. The
 * note and key icons bypass the sheet and are drawn as glyphs.
 */
#include "theme/icons.h"

#include <algorithm>
#include <optional>

#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/text_case.h"
#include "theme/icons_art.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"

namespace Icons {
namespace {

// Made at first use and kept for the run; a sheet that could not be made is
// tried again at the next use.
std::optional<platform::Picture> SpriteCache;
std::optional<platform::Picture> SpriteDarkCache;

// The pointer leads into the cache itself and stays good because a filled cache is not replaced
// here.
const platform::Picture* Cached(std::optional<platform::Picture>& cache, bool dark) {
  if (!cache) {
    platform::Picture sheet = IconsArt::MakeSheet(dark);
    if (sheet.IsEmpty()) return nullptr;
    cache = std::move(sheet);
  }
  return &*cache;
}

// A column of -1 means no icon; size is the side drawn, 24 being a third of the 72-pixel cell.
struct Cell {
  int column = -1;
  int row = 0;
  double size = 24;
};

// A name's place is its column in rows 5 and 6, so the order must match kLower in icons_art.cpp.
constexpr const char* kLower[] = {"pwd",   "zoomout", "zoomin",  "share",
                                  "print", "insp",    "capture", "overflow"};
// The empty names keep the places of the cross (3) and the filled star (6), which are reached
// through the active state.
constexpr const char* kUpper[] = {"back", "forward", "reload", "",         "home",
                                  "star", "",        "favhub", "download", "more"};

// The cell of a tool id in its states; column -1 for an id without one.
Cell ToolCell(const std::string& name, bool enabled, bool active) {
  const std::string id = platform::text::Lower(name);
  Cell cell;
  for (int c = 0; c < 8; ++c)
    if (id == kLower[c]) cell.column = c;
  if (id == "dark") cell.column = Theme::IsDark() ? 9 : 8;
  if (cell.column >= 0) {
    cell.row = enabled ? 5 : 6;
    return cell;
  }
  if (id == "info") return {3, 4, 22};
  for (int c = 0; c < 10; ++c)
    if (kUpper[c][0] != '\0' && id == kUpper[c]) cell.column = c;
  if (cell.column < 0) return cell;
  // The alternate shape stands one column to the right: reload 2 becomes the cross at 3, star 5
  // the filled star at 6.
  if (active && (id == "reload" || id == "star")) ++cell.column;
  if (!enabled)
    cell.row = 1;
  else if (id == "reload" || (id == "star" && !active))
    cell.row = 3;
  return cell;
}

void DrawCell(Graphics& g, int column, int row, double cx, double cy, double size) {
  if (const platform::Picture* sheet = Sprite()) BlitCell(g, *sheet, column, row, cx, cy, size);
}

}  // namespace

const platform::Picture* Sprite() {
  if (Theme::IsDark())
    if (const platform::Picture* dark = Cached(SpriteDarkCache, true)) return dark;
  return Cached(SpriteCache, false);
}

void BlitCell(Graphics& g, const platform::Picture& sheet, int column, int row, double cx, double cy,
              double size) {
  // Column 3, row 4 is read from pixel (216, 288) of the sheet.
  g.DrawPicturePart(sheet, kCell * column, kCell * row, kCell, kCell, cx - size / 2, cy - size / 2, size,
                    size);
}

void DrawToolIconAt(Graphics& g, const std::string& id, double x, double y, bool enabled, bool active) {
  if (platform::text::Lower(id) == "note") {
    DrawNoteGlyph(g, x, y, 22,
                  enabled ? Theme::P(Color::Hex(0x3A3F47), Color::Hex(0xE4E6EA))
                          : Theme::P(Color::Hex(0xB4B8C2), Color::Hex(0x5E626E)));
    return;
  }
  const Cell cell = ToolCell(id, enabled, active);
  // An unknown id has column -1 and draws nothing.
  if (cell.column >= 0) DrawCell(g, cell.column, cell.row, x, y, cell.size);
}

void DrawToolIcon(Graphics& g, const std::string& id, bool enabled, bool active) {
  DrawToolIconAt(g, id, g.Width() / 2, g.Height() / 2, enabled, active);
}

void DrawItemAt(Graphics& g, const std::string& name, double x, double y, bool enabled) {
  const std::string kind = platform::text::Lower(name);
  if (kind == "nav" || kind == "zoom") {
    const bool nav = kind == "nav";
    // Centres 28 apart leave a gap of 4 between two icons 24 wide.
    DrawToolIconAt(g, nav ? "back" : "zoomout", x - 14, y, enabled, false);
    DrawToolIconAt(g, nav ? "forward" : "zoomin", x + 14, y, enabled, false);
  } else if (kind == "key") {
    DrawKey(g, x, y, 18, enabled ? Theme::Accent() : Theme::P(Color::Hex(0xB4B8C2), Color::Hex(0x5E626E)));
  } else {
    DrawToolIconAt(g, kind == "favs" ? "favhub" : kind == "dl" ? "download" : kind, x, y, enabled, false);
  }
}

// The cells keep their own ink: the caller's colour is for a glyph drawn in
// its place, the sheet's inks already follow the look.
void DrawCross(Graphics& g, double x, double y, double s, Color) { DrawCell(g, 11, 3, x, y, 4 * s); }

void DrawPlus(Graphics& g, double x, double y, double s, Color) { DrawCell(g, 10, 0, x, y, 3.4 * s); }

void DrawInfo(Graphics& g, double x, double y, double s, Color) {
  DrawCell(g, 3, 4, x + s / 2, y + s / 2, 1.3 * s);
}

void DrawLock(Graphics& g, double x, double y, double w, double h, Color colour, bool open) {
  // Open wins over the colour, and green needs exactly kSecureGreen.
  const int column = open ? 2 : colour == kSecureGreen ? 0 : 1;
  // The cell has an empty margin round the padlock, so its square exceeds the longer side: 12 by
  // 14 gives 19.
  DrawCell(g, column, 4, x + w / 2, y + h / 2, std::max(w, h) + 5);
}

}  // namespace Icons

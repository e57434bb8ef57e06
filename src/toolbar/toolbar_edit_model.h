#pragma once
// The toolbar editor's geometry and drag rules, without a window: the life-size
// bar preview, the palette of the kinds not in the bar, where a dragged item
// lands and what a release makes of the list. Canvas coordinates; W is the
// canvas width.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ToolbarEdit {

using List = std::vector<std::string>;

constexpr int kBarFirst = 26;   // left edge of the first bar item
constexpr int kBarTop = 278;    // top of the bar items
constexpr int kItemGap = 6;
constexpr int kTileW = 92;
constexpr int kTileH = 76;

// The preview width: "addr" 270, a pair 70, any other kind 30.
int ItemW(const std::string& kind);
// Left edge of item n: 26 plus the width and the gap of each item before it.
int ItemLeft(const List& items, int n);
// The configurable kinds in palette order, without "addr" and without those in items.
List Palette(const List& items);
// Palette tile i: 8 to a row, 100 apart, rows 84 apart from (20, 70).
int TileLeft(int i);
int TileTop(int i);
// Inside the drop zone of the bar (edges included).
bool OverBar(int x, int y, int width);
// How many items have their centre strictly left of x.
int InsertIndex(const List& items, int x);
// The list without the item being dragged from the bar; a copy otherwise.
List WithoutDragged(const List& items, bool dragging, bool from_bar, const std::string& kind);
// The bar item under a press (-1 for none): its row is 278 to 308.
int BarItemAt(const List& items, int x, int y);
// The palette tile under a press (-1 for none), edges included.
int TileAt(const List& palette, int x, int y);
// The list a release makes: the kind inserted where it was dropped over the
// bar, or a bar item (not "addr") removed when dropped elsewhere; nothing
// to apply otherwise.
std::optional<List> Released(const List& items, const std::string& kind, bool from_bar, int x, int y, int width);
// text, or as much of it as fits max_width followed by "…" (one character at least).
std::string FitText(const std::function<double(const std::string&)>& width_of, const std::string& text,
                    double max_width);

}  // namespace ToolbarEdit

/*
 * Pure functions map between a list of kinds and positions in the editor's canvas. Painting and
 * hit tests share ItemLeft, ItemW and the tile functions, so what is drawn is also what is hit. A
 * release goes through Released, which takes the dragged item out, finds the insertion index and
 * returns a new list; the caller's list is never changed.
 */
#include "toolbar/toolbar_edit_model.h"

#include <algorithm>

#include "core/text.h"
#include "toolbar/toolbar_config.h"

namespace ToolbarEdit {

namespace {

bool Contains(const List& list, const std::string& kind) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& k) { return Text::EqualsNoCase(k, kind); });
}

// In UTF-8 each byte after a character's first has the form 10xxxxxx, so counting the other bytes
// counts characters.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t Characters(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !Continuation(c); }));
}

// Removes the trailing continuation bytes and then the lead byte, so "é" goes as a whole and no
// broken sequence is left.
void DropLastCharacter(std::string& text) {
  while (!text.empty() && Continuation(text.back())) text.pop_back();
  if (!text.empty()) text.pop_back();
}

}  // namespace

int ItemW(const std::string& kind) {
  if (Text::EqualsNoCase(kind, "addr")) return 270;
  return ToolbarConfig::IsPair(kind) ? 70 : 30;
}

// For "nav", "home", "addr" the left edges are 26, 102 and 138. An n past the end gives the place
// after the last item.
int ItemLeft(const List& items, int n) {
  int left = kBarFirst;
  for (int i = 0; i < n && i < static_cast<int>(items.size()); ++i)
    left += ItemW(items[static_cast<std::size_t>(i)]) + kItemGap;
  return left;
}

List Palette(const List& items) {
  List palette;
  for (const std::string& kind : ToolbarConfig::AllKinds())
    if (kind != "addr" && !Contains(items, kind)) palette.push_back(kind);
  return palette;
}

int TileLeft(int i) { return 20 + 100 * (i % 8); }
int TileTop(int i) { return 70 + 84 * (i / 8); }

// Reaches beyond the items' own row of 278 to 308, so a drop slightly above or below still counts.
bool OverBar(int x, int y, int width) { return y >= 262 && y <= 340 && x >= 16 && x <= width - 16; }

int InsertIndex(const List& items, int x) {
  int count = 0;
  // With the default list the centres are 61, 117 and 273, so x = 120 gives 2, just before "addr".
  for (int i = 0; i < static_cast<int>(items.size()); ++i)
    if (ItemLeft(items, i) + ItemW(items[static_cast<std::size_t>(i)]) / 2 < x) ++count;
  return count;
}

List WithoutDragged(const List& items, bool dragging, bool from_bar, const std::string& kind) {
  List list = items;
  if (!dragging || !from_bar) return list;
  auto at = std::find_if(list.begin(), list.end(), [&](const std::string& k) { return Text::EqualsNoCase(k, kind); });
  if (at != list.end()) list.erase(at);
  return list;
}

int BarItemAt(const List& items, int x, int y) {
  if (y < kBarTop || y > kBarTop + 30) return -1;
  for (int n = 0; n < static_cast<int>(items.size()); ++n) {
    const int left = ItemLeft(items, n);
    if (left <= x && x <= left + ItemW(items[static_cast<std::size_t>(n)])) return n;
  }
  return -1;
}

int TileAt(const List& palette, int x, int y) {
  for (int i = 0; i < static_cast<int>(palette.size()); ++i)
    if (TileLeft(i) <= x && x <= TileLeft(i) + kTileW && TileTop(i) <= y && y <= TileTop(i) + kTileH) return i;
  return -1;
}

std::optional<List> Released(const List& items, const std::string& kind, bool from_bar, int x, int y, int width) {
  // The item leaves the list before the index is computed, or its old place would shift the
  // result. Dragging "nav" out of the default list to x = 100 leaves centres 41 and 197, hence
  // index 1: "home", "nav", "addr".
  List list = WithoutDragged(items, true, from_bar, kind);
  if (OverBar(x, y, width)) {
    list.insert(list.begin() + InsertIndex(list, x), kind);
    return list;
  }
  if (from_bar && !Text::EqualsNoCase(kind, "addr")) return list;
  return std::nullopt;  // a tile dropped elsewhere, or the capsule: back where it was
}

std::string FitText(const std::function<double(const std::string&)>& width_of, const std::string& text,
                    double max_width) {
  if (width_of(text) <= max_width) return text;
  std::string cut = text;
  while (Characters(cut) > 1 && width_of(cut + "…") > max_width) DropLastCharacter(cut);
  return cut + "…";
}

}  // namespace ToolbarEdit

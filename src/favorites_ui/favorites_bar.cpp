/*
 * Draws the top-level favorites as a strip of items and turns pointer input into navigation, menus
 * and moves in the store. Each paint rebuilds the layout arrays, and the pointer methods read
 * them, so positions refer to what was last drawn even when the store has changed since; rows are
 * checked against the store before they are acted on. A press records an item, enough movement
 * turns it into a drag, and the release ends in a drop or a click. A drop that moves a row also
 * saves the store.
 */
#include "favorites_ui/favorites_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/loc.h"
#include "core/text.h"
#include "favorites/fav_address.h"
#include "favorites/favorites_store.h"
#include "favorites_ui/favorites_menu.h"
#include "platform/graphics.h"
#include "theme/icons.h"
#include "theme/theme_palette.h"

namespace {

using platform::Color;

constexpr double kFirstX = 6;
constexpr double kGap = 2;
constexpr double kTextRoom = 29 + 10;  // icon side, then the right margin
constexpr double kFolderExtra = 12;    // the chevron
constexpr double kMaxWidth = 190;
// Items must end 38 px before the right edge and "»" starts 34 px before it, which leaves at least
// 4 px between them. In a bar 400 wide, items end by 362 and "»" starts at 366.
constexpr double kOverflowReserve = 38;
constexpr double kOverflowFromRight = 34;
constexpr int kDragStart = 6;
constexpr double kCorner = 3;  // arcs 6 by 6
constexpr std::size_t kTitleChars = 28;

bool IsRow(const FavoritesStore& favorites, int row) {
  return row >= 0 && static_cast<std::size_t>(row) < favorites.URLs().size();
}

// Returns a reference, so the fallback for an index outside the list is a static string that
// outlives the call.
const std::string& At(const std::vector<std::string>& list, int row) {
  static const std::string kNone;
  const auto i = static_cast<std::size_t>(row);
  return row >= 0 && i < list.size() ? list[i] : kNone;
}

bool IsFolderRow(const FavoritesStore& favorites, int row) { return IsRow(favorites, row) && favorites.IsFolder(row); }

Color FolderInk() { return Theme::P(Color::Hex(0x7A7F89), Color::Hex(0xA3A9B6)); }
Color HoverTint() { return Theme::P(Color::Hex(0xE3E7ED), Color::Hex(0x3A3C44)); }

void SetTitleFont(platform::Graphics& g) { g.SetFont(platform::Font{"", 12, false, false}); }

}  // namespace

FavoritesBar::FavoritesBar(FavoritesBarHost& host, WindowBasics& window, FavoritesBarMenus& menus,
                           FavoritesStore& favorites, FavBarMeasure measure)
    : host_(host), window_(window), menus_(menus), favorites_(favorites), measure_(std::move(measure)) {}

std::string FavoritesBar::FavBarTitle(int row) const {
  std::string text = Text::Trim(At(favorites_.Titles(), row));
  if (text.empty()) text = At(favorites_.URLs(), row);
  // Comparing byte sizes tells whether LeftChars cut anything. A title of 28 characters stays
  // whole; one of 29 becomes 26 and the ellipsis.
  if (Text::LeftChars(text, kTitleChars).size() < text.size()) return Text::LeftChars(text, 26) + "…";
  return text;
}

void FavoritesBar::ComputeFavBarLayout() {
  FavBarIdx.clear();
  FavBarX.clear();
  FavBarW.clear();
  FavBarOverflowX = -1;
  // The rows still being read at start: the bar fills once they are taken.
  if (favorites_.Loading()) return;
  const double width = std::floor(host_.BarWidth());
  double x = kFirstX;
  for (int row : favorites_.RootEntries()) {
    // A title measuring 100 px gives a favorite 139 px and a folder 151; one of 160 px would give
    // 199 and is held to 190.
    double w = kTextRoom + measure_(FavBarTitle(row));
    if (favorites_.IsFolder(row)) w += kFolderExtra;
    w = std::min(w, kMaxWidth);
    // The layout stops at the first row without room, even if a narrower one follows, so the items
    // are always the first rows of RootEntries; ShowFavBarOverflow relies on that. With a width of
    // 300 the limit is 262: a 139 px item at 6 fits, the next at 147 would end at 286, and "»"
    // goes to 266.
    if (x + w > width - kOverflowReserve) {
      FavBarOverflowX = width - kOverflowFromRight;
      return;
    }
    FavBarIdx.push_back(row);
    FavBarX.push_back(x);
    FavBarW.push_back(w);
    x += w + kGap;
  }
}

int FavoritesBar::FavBarIndexAt(double x) const {
  // The right edge is excluded and the gap belongs to no item: with items at 6 (100 wide) and at
  // 108, an x of 106 or 107 gives -1.
  for (std::size_t i = 0; i < FavBarIdx.size(); ++i)
    if (FavBarX[i] <= x && x < FavBarX[i] + FavBarW[i]) return static_cast<int>(i);
  return -1;
}

// ---- painting ----

void FavoritesBar::Paint(platform::Graphics& g) {
  const double h = kHeight;
  g.SetColor(Theme::P(Color::Hex(0xE9E9EC), Color::Hex(0x3A3B42)));
  g.FillRect(0, h - 1, g.Width(), 1);
  // Comes before the loading check, because it also empties the arrays: the pointer then finds no
  // items while the rows are being read.
  ComputeFavBarLayout();
  if (favorites_.Loading()) return;
  if (favorites_.URLs().empty()) {
    g.SetColor(Theme::P(Color::Hex(0x62666E), Color::Hex(0x9AA0AB)));
    g.SetFont(platform::Font{"", 11, false, false});
    g.DrawText(Loc::T("Pour un accès rapide, ajoutez vos sites favoris ici avec l'étoile ☆ de la barre "
                      "d'adresse."),
               12, 18);
    return;
  }
  for (int pos = 0; pos < static_cast<int>(FavBarIdx.size()); ++pos) PaintItem(g, pos);
  if (FavBarOverflowX != -1) {
    const double ox = FavBarOverflowX;
    if (FavBarHover == -2) {
      g.SetColor(HoverTint());
      g.FillRoundRect(ox, 3, 28, h - 7, kCorner);
    }
    g.SetColor(Theme::P(Color::Hex(0x3A3D44), Color::Hex(0xD8DAE0)));
    g.SetFont(platform::Font{"", 14, false, false});
    g.DrawText("»", ox + 9, h / 2 + 5);
  }
  // Painted last, so that the floating copy and the drop mark lie over the items.
  if (FavDragging) PaintDragged(g);
}

void FavoritesBar::PaintItem(platform::Graphics& g, int pos) {
  const double h = kHeight;
  const std::size_t i = static_cast<std::size_t>(pos);
  const int row = FavBarIdx[i];
  const double x = FavBarX[i], w = FavBarW[i];
  // During a drag the item stays in its place in faded ink, and the hover tint gives way to the
  // highlight of the folder that would take it.
  const bool dragged = FavDragging && pos == FavDragPos;
  if (FavDragging && pos == FavDropInto) {
    g.SetColor(Theme::P(Color::Hex(0xD7E5FB), Color::Hex(0x2B3F63)));
    g.FillRoundRect(x, 3, w, h - 7, kCorner);
  } else if (pos == FavBarHover && !FavDragging) {
    g.SetColor(HoverTint());
    g.FillRoundRect(x, 3, w, h - 7, kCorner);
  }
  const Color ink = dragged ? Theme::P(Color::Hex(0xB4B8C0), Color::Hex(0x6A6E78)) : Theme::Ink();
  const std::string title = FavBarTitle(row);
  if (favorites_.IsFolder(row)) {
    Icons::DrawFolder(g, x + 8, (h - 13) / 2 - 1, 16, FolderInk());
    SetTitleFont(g);
    g.SetColor(ink);
    // Of the item's width, 29 px go to the icon side and 20 to the chevron side; a favorite,
    // without a chevron, keeps only 6 on the right.
    g.DrawText(title, x + 29, h / 2 + 4, w - 49);
    Icons::DrawChevronDown(g, x + w - 11, h / 2, 3, FolderInk());
    return;
  }
  Icons::DrawSiteIcon(g, x + 7, (h - 17) / 2, 16, At(favorites_.URLs(), row), title);
  SetTitleFont(g);
  g.SetColor(ink);
  g.DrawText(title, x + 29, h / 2 + 4, w - 35);
}

void FavoritesBar::PaintDragged(platform::Graphics& g) {
  const double h = kHeight;
  if (FavDropSlot >= 0 && FavDropInto == -1 && !FavBarIdx.empty()) {
    // Both cases put the mark in the 2 px gap. Between an item ending at 106 and one starting at
    // 108, 108 - 1.5 and 106 + 0.5 both give 106.5.
    const double lx = IsPos(FavDropSlot) ? FavBarX[static_cast<std::size_t>(FavDropSlot)] - 1.5
                                         : FavBarX.back() + FavBarW.back() + 0.5;
    g.SetColor(Theme::Accent());
    g.FillRoundRect(lx, 4, 2, h - 9, 1);
  }
  // The layout was just rebuilt for this paint and may have become shorter during the drag, so the
  // position is checked before it is used.
  if (!IsPos(FavDragPos)) return;
  const std::size_t i = static_cast<std::size_t>(FavDragPos);
  const int row = FavBarIdx[i];
  // Keeps the grabbed point under the pointer: an item at 108 pressed at 120 has an offset of 12,
  // so a pointer at 200 draws it at 188.
  const double gx = FavDragX - FavGrabDX, w = FavBarW[i];
  g.SetColor(Theme::Capsule());
  g.FillRoundRect(gx, 3, w, h - 7, kCorner);
  g.SetPenWidth(1);
  g.SetColor(Theme::P(Color::Hex(0xC9CCD3), Color::Hex(0x55565F)));
  g.StrokeRoundRect(gx, 3, w, h - 7, kCorner);
  const std::string title = FavBarTitle(row);
  if (favorites_.IsFolder(row))
    Icons::DrawFolder(g, gx + 8, (h - 13) / 2 - 1, 16, FolderInk());
  else
    Icons::DrawSiteIcon(g, gx + 7, (h - 17) / 2, 16, At(favorites_.URLs(), row), title);
  SetTitleFont(g);
  g.SetColor(Theme::Ink());
  g.DrawText(title, gx + 29, h / 2 + 4, w - 35);
}

// ---- the pointer ----

bool FavoritesBar::MouseDown(int x, bool contextual) {
  // Each press starts afresh, dropping a drag whose release never arrived.
  FavDragPos = -1;
  FavDragging = false;
  FavPressPos = -1;
  if (FavBarOverflowX != -1 && x >= FavBarOverflowX) {
    ShowFavBarOverflow();
    return true;
  }
  const int pos = FavBarIndexAt(x);
  if (pos == -1) return true;
  const int row = FavBarIdx[static_cast<std::size_t>(pos)];
  if (contextual) {
    if (IsRow(favorites_, row)) menus_.ShowFavContextMenu(row);
    return true;
  }
  // Only a plain press on an item gets here. After a contextual press FavPressPos stays -1, so the
  // drag and release that follow do nothing.
  FavPressPos = pos;
  FavPressX = x;
  FavGrabDX = static_cast<int>(x - FavBarX[static_cast<std::size_t>(pos)]);
  return true;
}

void FavoritesBar::MouseDrag(int x) {
  if (FavPressPos == -1) return;
  if (!FavDragging) {
    // Movement of up to 5 px still counts as a click. Once a drag has begun this test is skipped,
    // so moving back to the start does not undo it.
    if (std::abs(x - FavPressX) < kDragStart) return;
    FavDragging = true;
    FavDragPos = FavPressPos;
  }
  FavDragX = x;
  FavDropInto = -1;
  FavDropSlot = -1;
  // A dragged row that the store no longer holds is taken for a folder: it goes into none.
  const bool dragged_folder = !IsPos(FavDragPos) ||
                              !IsRow(favorites_, FavBarIdx[static_cast<std::size_t>(FavDragPos)]) ||
                              favorites_.IsFolder(FavBarIdx[static_cast<std::size_t>(FavDragPos)]);
  const int count = static_cast<int>(FavBarIdx.size());
  int slot = count;
  for (int i = 0; i < count; ++i) {
    const double left = FavBarX[static_cast<std::size_t>(i)], w = FavBarW[static_cast<std::size_t>(i)];
    // Stops at the first item whose right edge lies beyond x, so a gap counts as part of the item
    // after it. Past the last item, slot keeps the value count.
    if (!(x < left + w)) continue;
    // The middle half of a folder takes a favorite in; its outer quarters mean before or after.
    // For a folder at 100, 80 wide, 121 to 159 goes into it, 115 before it and 165 after it.
    if (IsFolderRow(favorites_, FavBarIdx[static_cast<std::size_t>(i)]) && !dragged_folder && i != FavDragPos &&
        left + 0.25 * w < x && x < left + 0.75 * w) {
      FavDropInto = i;
      slot = -1;
    } else {
      slot = x < left + w / 2 ? i : i + 1;
    }
    break;
  }
  // The slots on either side of the dragged item would leave it where it is: for position 2, slots
  // 2 and 3 give no drop.
  if (slot >= 0 && slot != FavDragPos && slot != FavDragPos + 1) FavDropSlot = slot;
  host_.RepaintBar();
}

void FavoritesBar::MouseUp(int x) {
  const int pos = FavPressPos;
  // Cleared before acting, so that later moves are not taken for a drag of this press.
  FavPressPos = -1;
  if (pos == -1) return;
  if (FavDragging) {
    Drop(pos);
    return;
  }
  Click(pos, x);
}

void FavoritesBar::Drop(int pos) {
  FavDragging = false;
  // The targets are copied before the reset, which happens even when nothing is moved.
  const int into = FavDropInto, slot = FavDropSlot;
  FavDropInto = FavDropSlot = FavDragPos = -1;
  const int row = IsPos(pos) ? FavBarIdx[static_cast<std::size_t>(pos)] : -1;
  if (IsRow(favorites_, row)) {
    if (IsPos(into)) {
      favorites_.Move(row, FavBarIdx[static_cast<std::size_t>(into)], "into");
      favorites_.Save();
    } else if (slot >= 0) {
      if (IsPos(slot))
        favorites_.Move(row, FavBarIdx[static_cast<std::size_t>(slot)], "before");
      else
        favorites_.Move(row, FavBarIdx.back(), "after");
      favorites_.Save();
    }
  }
  host_.RepaintBar();
}

void FavoritesBar::Click(int pos, int x) {
  // The release must fall on the item that was pressed; sliding onto a neighbour, even by less
  // than the drag distance, cancels the click.
  if (!IsPos(pos) || FavBarIndexAt(x) != pos) return;
  const int row = FavBarIdx[static_cast<std::size_t>(pos)];
  if (!IsRow(favorites_, row)) return;
  if (favorites_.IsFolder(row)) {
    menus_.ShowFavFolderMenu(row);
    return;
  }
  // Stored addresses come from imports and the sync too: only those the browser opens.
  const std::string url = At(favorites_.URLs(), row);
  if (FavAddress::CanOpen(url)) window_.NavigateTo(url);
}

void FavoritesBar::MouseMove(int x) {
  int d = FavBarIndexAt(x);
  if (FavBarOverflowX != -1 && x >= FavBarOverflowX) d = -2;
  // Tooltip and repaint are needed only when the pointer reaches another item, not at every pixel.
  if (d == FavBarHover) return;
  FavBarHover = d;
  std::string tip;
  if (d == -2) {
    tip = Loc::T("Autres favoris");
  } else if (IsPos(d) && IsRow(favorites_, FavBarIdx[static_cast<std::size_t>(d)])) {
    const int row = FavBarIdx[static_cast<std::size_t>(d)];
    tip = At(favorites_.Titles(), row);
    if (!favorites_.IsFolder(row)) tip += "\n" + At(favorites_.URLs(), row);
  }
  host_.SetBarTooltip(tip);
  host_.RepaintBar();
}

void FavoritesBar::MouseExit() {
  FavBarHover = -1;
  host_.RepaintBar();
}

void FavoritesBar::ShowFavBarOverflow() {
  const std::vector<int> rows = favorites_.RootEntries();
  std::vector<platform::popup::Item> items;
  // The laid-out items are the first top-level rows, so their count is where the rest begins: with
  // 10 rows and 7 items, indices 7 to 9 are listed.
  for (std::size_t i = FavBarIdx.size(); i < rows.size(); ++i)
    items.push_back(FavoritesMenu::Entry(favorites_, rows[i]));
  menus_.PopUpAtBar(items);
}

#pragma once
// The favorites bar under the toolbar: the top-level rows as items from left
// to right, each with its site icon or folder glyph, and "»" for the rows
// without room. It lays itself out at every paint from the store and its
// width, and turns presses into clicks, context menus and drags that reorder
// the top level or put a favorite into a folder. Positions are bar positions:
// indices into the layout of the last paint. It reaches its window through
// FavoritesBarHost.

#include <functional>
#include <string>
#include <vector>

#include "core/window_basics.h"
#include "platform/popup_menu.h"

class FavoritesStore;
namespace platform {
class Graphics;
}  // namespace platform

class FavoritesBarHost {  // what the bar needs of its window besides opening an address in its current tab
 public:
  virtual double BarWidth() = 0;
  virtual void RepaintBar() = 0;
  virtual void SetBarTooltip(const std::string& text) = 0;

 protected:
  ~FavoritesBarHost() = default;
};

class FavoritesBarMenus {  // the menus the bar opens, the favorites commands'
 public:
  virtual void ShowFavFolderMenu(int row) = 0;
  virtual void ShowFavContextMenu(int row) = 0;
  // Pops the items up at the pointer; the pick goes to the window's dispatcher.
  virtual void PopUpAtBar(const std::vector<platform::popup::Item>& items) = 0;

 protected:
  ~FavoritesBarMenus() = default;
};

// The width of a title in the bar's font.
using FavBarMeasure = std::function<double(const std::string& text)>;

class FavoritesBar {
 public:
  static constexpr int kHeight = 28;

  // The bar shows and reorders the rows of favorites.
  FavoritesBar(FavoritesBarHost& host, WindowBasics& window, FavoritesBarMenus& menus, FavoritesStore& favorites,
               FavBarMeasure measure);
  FavoritesBar(const FavoritesBar&) = delete;
  FavoritesBar& operator=(const FavoritesBar&) = delete;

  // The title an item shows: the trimmed title, else the address as stored;
  // past 28 characters its first 26 and "…". row must be a valid index.
  std::string FavBarTitle(int row) const;
  // Lays the top-level rows out from x 6, 2 px apart, in the bar's width;
  // from the first row that does not fit on, the rows go to "»".
  void ComputeFavBarLayout();
  // The bar position whose item spans x, or -1.
  int FavBarIndexAt(double x) const;

  void Paint(platform::Graphics& g);

  // ---- the pointer (only x counts) ----
  // Always takes the press, so that its drag and release follow.
  bool MouseDown(int x, bool contextual);
  void MouseDrag(int x);
  void MouseUp(int x);
  void MouseMove(int x);
  void MouseExit();
  // The rows past the laid-out items, at the pointer.
  void ShowFavBarOverflow();

  // ---- layout of the last paint ----
  std::vector<int> FavBarIdx;  // row of each bar position
  std::vector<double> FavBarX;
  std::vector<double> FavBarW;
  double FavBarOverflowX = -1;  // left of "»"; -1 when everything fits

  // ---- pointer state ----
  int FavBarHover = -1;  // bar position under the pointer; -2 "»"
  int FavPressPos = -1;  // the item of a plain press, until its release
  int FavPressX = 0;
  bool FavDragging = false;
  int FavDragPos = -1;
  int FavDragX = 0;
  int FavGrabDX = 0;     // from the dragged item's left edge to the grab point
  int FavDropInto = -1;  // folder position that would take the dragged favorite
  int FavDropSlot = -1;  // position before which it would go; the count for after the last

 private:
  bool IsPos(int pos) const { return pos >= 0 && pos < static_cast<int>(FavBarIdx.size()); }
  void PaintItem(platform::Graphics& g, int pos);
  void PaintDragged(platform::Graphics& g);
  void Click(int pos, int x);
  void Drop(int pos);

  FavoritesBarHost& host_;
  WindowBasics& window_;
  FavoritesBarMenus& menus_;
  FavoritesStore& favorites_;
  FavBarMeasure measure_;
};

#pragma once
// Where everything lies on a main window's tab strip: the pinned tabs, the
// slots of the other tabs, the scroll window over them when they do not fit
// at 70 px, the arrows, the list button, the plus and the overview button;
// and which part lies under a point. Recomputed from the tabs, the strip's
// width and its scroll field on every use, so that what is painted
// and what is hit always agree. All values are whole pixels, relative to the
// strip; divisions truncate toward zero.

#include <string>
#include <vector>

class TabStripGeometry {
 public:
  static constexpr int kPinnedWidth = 46;
  static constexpr int kMinWidth = 70;
  static constexpr int kMaxWidth = 230;
  static constexpr int kRoomRight = 84;        // plus and overview, when the tabs fit
  static constexpr int kOverflowRoom = 162;    // arrows, list, plus and overview
  static constexpr int kOverviewWidth = 42;
  static constexpr int kArrowWidth = 28;
  static constexpr int kPlusWidth = 36;
  static constexpr int kGap = 4;               // a tab is painted this much narrower than its slot
  static constexpr int kCloseZone = 30;        // from the slot's right end

  // width: the strip's; pad: its left inset; pinned: each tab's pin, in strip
  // order (pinned tabs lead); first: the strip's scroll field, any value.
  TabStripGeometry(int width, int pad, std::vector<bool> pinned, int first);

  int Width() const { return width_; }
  int Pad() const { return pad_; }
  int Count() const { return static_cast<int>(pinned_.size()); }
  int PinnedCount() const { return pinned_count_; }
  bool IsPinned(int index) const;

  // The unpinned tabs do not fit at 70 px.
  bool Overflowing() const;
  int RegionLeft() const;
  int RegionRight() const;
  // How many unpinned tabs are shown (1 when there is none).
  int VisibleCount() const;
  // The scroll field held to 0 .. unpinned − VisibleCount; 0 without overflow.
  int EffFirst() const;
  int TabWidth() const;
  int TabX(int index) const;
  // 46 for a pinned tab, TabWidth otherwise, also outside the tabs.
  int TabW(int index) const;
  bool TabVisible(int index) const;
  // The first tab whose slot ends right of x; the last tab beyond them all; -1 without tabs.
  int TabSlotAt(int x) const;
  int PlusX() const;

  // The scroll field after scrolling the tab into view; first unchanged for
  // a pinned tab, an index outside the tabs or a strip that fits.
  int RevealedFirst(int index) const;
  // The scroll field after scrolling by delta tabs, held in range; unchanged when the strip fits.
  int ScrolledFirst(int delta) const;
  // Tabs scrolled by an arrow: half the tabs in view, at least 1.
  int ArrowStep() const;
  // Whether the overflow arrows can scroll further.
  bool CanScrollBack() const;
  bool CanScrollOn() const;

  // The part under (x, y) on a strip height high: "tab:N", "close:N",
  // "left", "right", "list", "plus", "overview", or "" for nothing.
  std::string PartAt(int x, int y, int height) const;
  // The tab whose painted body holds x (the 4-px gap after it excluded), -1 for none.
  int BodyAt(int x) const;
  // Whether x lies in the close zone of that tab (unpinned tabs only).
  bool InCloseZone(int index, int x) const;

  // The place a dragged tab takes with the pointer at x: the slot under it,
  // kept within the tab's own block (pinned or unpinned) and, when the strip
  // overflows, among the unpinned tabs in view.
  int ReorderTarget(int dragged, int x) const;

 private:
  int Unpinned() const { return Count() - pinned_count_; }

  int width_;
  int pad_;
  std::vector<bool> pinned_;
  int first_;
  int pinned_count_ = 0;
};

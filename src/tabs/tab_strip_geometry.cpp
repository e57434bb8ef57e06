/*
 * Computes the layout of the strip from its width, inset, pins and scroll field. Overflowing picks
 * one of two layouts and the other measures build on it: RegionRight, VisibleCount, EffFirst and
 * TabWidth lead to TabX, on which hit tests and reordering rest. No method changes the object, so
 * calls may come in any order.
 */
#include "tabs/tab_strip_geometry.h"

#include <algorithm>

TabStripGeometry::TabStripGeometry(int width, int pad, std::vector<bool> pinned, int first)
    : width_(width), pad_(pad), pinned_(std::move(pinned)), first_(first) {
  // Counts the member, as the parameter has been moved from. TabX and TabVisible treat the first
  // pinned_count_ indices as the pinned tabs, so the pins must lead the list.
  pinned_count_ = static_cast<int>(std::count(pinned_.begin(), pinned_.end(), true));
}

bool TabStripGeometry::IsPinned(int index) const {
  return index >= 0 && index < Count() && pinned_[static_cast<std::size_t>(index)];
}

bool TabStripGeometry::Overflowing() const {
  const int n = Unpinned();
  if (n < 1) return false;
  // At width 1000, inset 6 and no pins, 13 tabs get 910 / 13 = 70 and fit; 14 get 65 and overflow.
  return (width_ - pad_ - kPinnedWidth * pinned_count_ - kRoomRight) / n < kMinWidth;
}

int TabStripGeometry::RegionLeft() const { return pad_ + kPinnedWidth * pinned_count_; }

int TabStripGeometry::RegionRight() const {
  return Overflowing() ? width_ - kOverflowRoom : width_ - kOverviewWidth;
}

int TabStripGeometry::VisibleCount() const {
  const int n = Unpinned();
  if (n < 1) return 1;
  if (!Overflowing()) return n;
  // For those 14 tabs the region is 838 - 6 = 832 wide: 832 / 70 gives 11 in view, and TabWidth
  // makes them 832 / 11 = 75 wide.
  return std::min(n, std::max(1, (RegionRight() - RegionLeft()) / kMinWidth));
}

int TabStripGeometry::EffFirst() const {
  if (!Overflowing()) return 0;
  // Under overflow VisibleCount is at most Unpinned, so the upper bound is not below 0, as
  // std::clamp requires.
  return std::clamp(first_, 0, Unpinned() - VisibleCount());
}

int TabStripGeometry::TabWidth() const {
  if (Overflowing()) {
    const int visible = VisibleCount();
    return std::max(kMinWidth, visible > 0 ? (RegionRight() - RegionLeft()) / visible : 0);
  }
  // The divisor of at least 1 covers a strip of pinned tabs alone. Three tabs sharing 910 would
  // get 303 each and are held to 230.
  const int share = (width_ - pad_ - kRoomRight - kPinnedWidth * pinned_count_) / std::max(1, Unpinned());
  return std::clamp(share, kMinWidth, kMaxWidth);
}

int TabStripGeometry::TabX(int index) const {
  if (index < pinned_count_) return pad_ + kPinnedWidth * index;
  // Also answers for tabs scrolled out of view and for index Count(), the end of the last slot,
  // where PlusX puts the plus.
  return pad_ + kPinnedWidth * pinned_count_ + (index - pinned_count_ - EffFirst()) * TabWidth();
}

int TabStripGeometry::TabW(int index) const { return IsPinned(index) ? kPinnedWidth : TabWidth(); }

bool TabStripGeometry::TabVisible(int index) const {
  if (index < 0 || index >= Count()) return false;
  if (index < pinned_count_) return true;
  const int k = index - pinned_count_ - EffFirst();
  return k >= 0 && k < VisibleCount();
}

int TabStripGeometry::TabSlotAt(int x) const {
  for (int i = 0; i < Count(); ++i)
    if (x < TabX(i) + TabW(i)) return i;
  return Count() - 1;
}

int TabStripGeometry::PlusX() const {
  if (Overflowing()) return RegionRight() + 3 * kArrowWidth;
  return TabX(Count());
}

int TabStripGeometry::RevealedFirst(int index) const {
  if (!Overflowing() || index < 0 || index >= Count() || IsPinned(index)) return first_;
  const int k = index - pinned_count_;
  const int e = EffFirst();
  const int v = VisibleCount();
  if (k < e) return k;
  // With e = 3, v = 5 and k = 9 the result is 5: unpinned tabs 5 to 9 show, the wanted one last.
  if (k >= e + v) return k - v + 1;
  return e;
}

int TabStripGeometry::ScrolledFirst(int delta) const {
  if (!Overflowing()) return first_;
  // Counts from EffFirst, not first_: a first_ of 20 held to 3 gives 2 for a delta of -1.
  TabStripGeometry moved(width_, pad_, pinned_, EffFirst() + delta);
  return moved.EffFirst();
}

int TabStripGeometry::ArrowStep() const { return std::max(1, VisibleCount() / 2); }

bool TabStripGeometry::CanScrollBack() const { return EffFirst() > 0; }

bool TabStripGeometry::CanScrollOn() const { return EffFirst() < Unpinned() - VisibleCount(); }

int TabStripGeometry::BodyAt(int x) const {
  for (int i = 0; i < Count(); ++i) {
    // TabX places tabs beyond the last one in view under the arrows, where they must not be hit.
    if (!TabVisible(i)) continue;
    const int x0 = TabX(i);
    if (x >= x0 && x < x0 + TabW(i) - kGap) return i;
  }
  return -1;
}

bool TabStripGeometry::InCloseZone(int index, int x) const {
  return !IsPinned(index) && x >= TabX(index) + TabW(index) - kCloseZone;
}

std::string TabStripGeometry::PartAt(int x, int y, int height) const {
  // The tests below run in the same order as in TabStripMouse::PressAt; the two must agree, or the
  // part highlighted would not be the part pressed.
  if (y < 2 || y > height) return "";
  if (x >= width_ - kOverviewWidth) return "overview";
  if (Overflowing()) {
    const int r = RegionRight();
    if (x >= r && x < r + kArrowWidth) return "left";
    if (x >= r + kArrowWidth && x < r + 2 * kArrowWidth) return "right";
    if (x >= r + 2 * kArrowWidth && x < r + 3 * kArrowWidth) return "list";
  }
  if (int i = BodyAt(x); i >= 0) return (InCloseZone(i, x) ? "close:" : "tab:") + std::to_string(i);
  const int plus = PlusX();
  if (x >= plus && x < plus + kPlusWidth) return "plus";
  return "";
}

int TabStripGeometry::ReorderTarget(int dragged, int x) const {
  int target = x < pad_ ? 0 : TabSlotAt(x);
  const int p = pinned_count_;
  auto hold = [&target](int low, int high) { target = std::max(std::min(target, high), low); };
  if (IsPinned(dragged)) {
    hold(0, p - 1);
  } else {
    hold(p, Count() - 1);
    // Right of the tabs in view TabSlotAt can name a hidden one. With EffFirst 3, two pins and 5
    // in view, the target stays within 5 to 9.
    if (Overflowing()) hold(EffFirst() + p, EffFirst() + p + VisibleCount() - 1);
  }
  return target;
}

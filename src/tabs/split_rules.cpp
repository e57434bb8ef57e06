/*
 * Works out split view's geometry and animation from plain numbers, keeping no state of its own
 * and reading no clock. A fraction becomes a divider position, and together with the animation's
 * progress that gives the rectangles Place returns. The caller owns the Animation: one of the
 * Begin functions sets it going, then Tick is called for each frame with the current time in
 * microseconds, and its progress feeds the next Place.
 */
#include "tabs/split_rules.h"

#include <algorithm>
#include <cmath>

namespace SplitRules {
namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

constexpr int kLeftPlateInset = 6;
constexpr int kPlateGap = 3;
constexpr int kRightPlateInset = 6;
constexpr int kLeftCloseArea = 31;   // the left plate's last 28 px and the 3 px before the divider
constexpr int kRightCloseArea = 34;  // the right plate's last 28 px and the 6 px before the edge

}  // namespace

int DividerX(int width, double frac) {
  const int d = Round((width - kGap) * frac);
  // The left minimum is applied last and wins in a narrow window: at width 300 the left pane gets
  // 160 and the right one the remaining 126. At width 1000 a fraction of 0.5 gives 493.
  return std::max(kMinPane, std::min(d, width - kMinPane - kGap));
}

Layout Place(int width, int height, int top, double frac, double progress, int keep) {
  Layout out;
  const int header = progress >= 1 ? kHeaderHeight : std::max(1, Round(kHeaderHeight * progress));
  const int y = top + header;
  const int pane_height = std::max(kMinPaneHeight, height - y);
  const int d = DividerX(width, frac);
  const int right_width = width - d - kGap;
  int xl = 0, wl = 0, xr = 0, wr = 0;
  if (keep == 0) {
    // The right pane has its final width from the start and only moves, while the left one shrinks
    // to make room. At width 1000, divider 493 and progress 0.5, the right pane starts at 754 and
    // the left one is 747 wide.
    xr = Round(width - right_width * progress);
    wr = right_width;
    xl = 0;
    wl = std::max(kMinSlide, xr - Round(kGap * progress));
  } else {
    // The left pane keeps its width and moves in from outside: with the same numbers it starts at
    // -254, and the right pane runs from 246 to the window's edge.
    xl = -Round((d + kGap) * (1 - progress));
    wl = d;
    xr = xl + d + Round(kGap * progress);
    wr = std::max(kMinSlide, width - xr);
  }
  out.left = {xl, y, wl, pane_height};
  out.right = {xr, y, wr, pane_height};
  out.header = {0, top, width, std::max(1, Round(kHeaderHeight * progress))};
  out.divider = {d, y, kGap, pane_height};
  out.split_x = d;
  return out;
}

std::optional<double> DraggedFrac(int x, int width) {
  const int shared = width - kGap;
  if (shared < kMinDragWidth) return std::nullopt;
  // Half the gap is taken off because the fraction places the divider's left edge: at width 1000,
  // x 500 gives 493 / 986 = 0.5. The clamp also takes in a mouse outside the window.
  return std::clamp(static_cast<double>(x - kGap / 2) / shared, kMinFrac, kMaxFrac);
}

// For example 0.48 becomes 0.5, while 0.46 stays.
double ReleasedFrac(double frac) { return std::abs(frac - 0.5) < kSnap ? 0.5 : frac; }

int GripHeight(int height) { return std::min(height - 20, 56); }

int SideAt(int x, int split_x, int gap, int width) {
  if (x < 0) return -1;
  if (x < split_x) return 0;
  if (x < split_x + gap) return -1;
  if (x < width) return 1;
  return -1;
}

bool IsCloseHit(int side, int x, int split_x, int width) {
  return side == 0 ? x >= split_x - kLeftCloseArea : x >= width - kRightCloseArea;
}

Plate PlateOf(int side, int split_x, int gap, int width) {
  if (side == 0) return {kLeftPlateInset, split_x - kLeftPlateInset - kPlateGap};
  const int x = split_x + gap + kPlateGap;
  return {x, width - x - kRightPlateInset};
}

double Eased(int dir, double s) {
  if (dir > 0) return 1 - std::pow(1 - s, 4);
  if (s < 0.5) return 4 * s * s * s;
  return 1 - std::pow(2 - 2 * s, 3) / 2;
}

void BeginOpening(Animation& anim, std::int64_t now_micros) {
  anim.progress = 0;
  anim.dir = 1;
  anim.start = now_micros;
}

bool BeginClosing(Animation& anim, std::int64_t now_micros, int keep) {
  if (anim.dir == -1) return false;
  anim.keep = keep;
  anim.dir = -1;
  // Started as far back as the progress reached: the closing takes up from there.
  anim.start = now_micros - std::llround((1 - anim.progress) * kDurationMicros);
  return true;
}

Step Tick(Animation& anim, std::int64_t now_micros) {
  if (anim.dir == 0) return Step::Idle;
  const double t = static_cast<double>(now_micros - anim.start) / kDurationMicros;
  const bool opening = anim.dir > 0;
  // Runs from 0 to 1 while opening and from 1 to 0 while closing; the clamp lets a late frame land
  // exactly on the end.
  const double s = std::clamp(opening ? t : 1 - t, 0.0, 1.0);
  anim.progress = Eased(anim.dir, s);
  if (opening && s >= 1) {
    anim.dir = 0;
    anim.progress = 1;
    return Step::Opened;
  }
  // The direction stays -1 here, unlike at the end of an opening; SplitView::Reset puts it back to
  // 0.
  if (!opening && s <= 0) return Step::Closed;
  return Step::Continue;
}

}  // namespace SplitRules

/*
 * Stacks the site card's parts from top to bottom and tells which of them lies under a point.
 * Compute places each part below the last; HitAt reads that frame back, so a click needs the frame
 * last shown.
 */
#include "siteperms_ui/site_card_layout.h"

#include <algorithm>

namespace SiteCardLayout {
namespace {

constexpr double kSummaryTop = 138;
constexpr double kLoadingHeight = 76;
constexpr double kExpanderHeight = 46;
constexpr double kGap = 10;
constexpr double kFootGap = 14;
constexpr double kButtonHeight = 34;
constexpr double kBottomMargin = 22;

bool Inside(int v, double low, double high) { return v >= low && v <= high; }

}  // namespace

Frame Compute(bool loading, double summary_h, double detail_h, double openness) {
  Frame f;
  f.SumY = kSummaryTop;
  f.SumHgt = loading ? kLoadingHeight : summary_h;
  f.HasDetails = detail_h > 0 && !loading;
  double y = f.SumY + f.SumHgt;
  if (f.HasDetails) {
    f.DiscY = y + kGap;
    y = f.DiscY + kExpanderHeight;
    // Two one-line summary rows (82) with the panel shut: expander at 230, footer at 290, height
    // 346.
    f.DetHgt = detail_h * openness;
    f.DetY = y + kGap;
    // The gap below the expander counts only while the panel shows.
    if (f.DetHgt > 0.5) y = f.DetY + f.DetHgt;
  }
  f.FootY = y + kFootGap;
  f.Height = f.FootY + kButtonHeight + kBottomMargin;
  return f;
}

int HitAt(const Frame& f, bool can_copy, int x, int y, int w) {
  if (Inside(x, w - 44, w - 14) && Inside(y, 12, 42)) return kClose;
  if (f.HasDetails && Inside(x, 24, w - 24) && Inside(y, f.DiscY, f.DiscY + kExpanderHeight)) return kExpander;
  const bool footer = Inside(y, f.FootY, f.FootY + kButtonHeight);
  if (footer && Inside(x, w - 124, w - 24)) return kOk;
  if (footer && can_copy && Inside(x, 16, 170)) return kCopy;
  return kNone;
}

// A 41 px row is whole after 36.9 px; the result is negative while the panel has not reached the
// row.
double DetailRowOpacity(double available, double above, double row_height) {
  if (row_height <= 0) return 0;
  return std::min(1.0, (available - above) / (0.9 * row_height));
}

// Two frames a spoke, 24 a turn; the added 12 keeps a negative phase within 0 to 11.
int SpinnerHead(int phase) { return ((phase / 2) % 12 + 12) % 12; }

double SpokeOpacity(int head, int spoke) { return 0.9 * (1 - ((head - spoke + 12) % 12) / 12.0); }

}  // namespace SiteCardLayout

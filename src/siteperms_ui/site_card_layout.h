#pragma once
// Where the parts of the site card lie for its state: the summary panel from
// 138 down, the details expander and its panel when there are detail rows,
// then the footer with the copy button and "OK". Pure arithmetic, so that a
// frame and a paint can redo it cheaply.

namespace SiteCardLayout {

constexpr int kWidth = 380;

// Hit areas of the card.
enum : int { kNone = 0, kClose = 1, kExpander = 2, kCopy = 3, kOk = 4 };

struct Frame {
  double SumY = 0;
  double SumHgt = 0;
  bool HasDetails = false;
  double DiscY = 0;
  double DetY = 0;
  double DetHgt = 0;
  double FootY = 0;
  double Height = 0;  // the card's height
};

// summary_h and detail_h are the rows' heights; openness 0 (shut) to 1 (open).
Frame Compute(bool loading, double summary_h, double detail_h, double openness);

// The area at a point of a card of width w.
int HitAt(const Frame& frame, bool can_copy, int x, int y, int w = kWidth);

// A row's height for that many lines of its value.
constexpr double RowHeight(int lines) { return 24 + 17.0 * lines; }

// The opacity of a detail row whose top lies `above` below the panel's top,
// in a panel showing `available` of its height: fading in as the panel
// passes it, whole once 90 % of it shows.
double DetailRowOpacity(double available, double above, double row_height);

// The spinner's brightest spoke after that many frames, and the opacity of
// spoke i (0 points up, clockwise) behind it.
int SpinnerHead(int phase);
double SpokeOpacity(int head, int spoke);

}  // namespace SiteCardLayout

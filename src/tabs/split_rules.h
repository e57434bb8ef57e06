#pragma once
// Split view by numbers: where the two panes, the header strip above them and
// the divider between them go for a window's size, the divider's fraction and
// the animation's progress; the divider's drag and snap; the header's sides,
// close areas and plates; and the opening and closing animation, a frame
// every 16 ms over 0.45 s, each frame taking its progress from the clock.

#include <cstdint>
#include <optional>

#include "platform/geometry.h"

namespace SplitRules {

constexpr int kGap = 14;           // the divider's width
constexpr int kHeaderHeight = 30;  // the header at rest
constexpr int kMinPane = 160;      // the narrowest left (and, room permitting, right) pane
constexpr int kMinSlide = 40;      // the narrowest a pane gets while it slides
constexpr int kMinPaneHeight = 100;
constexpr double kMinFrac = 0.2;
constexpr double kMaxFrac = 0.8;
constexpr double kSnap = 0.03;      // a release this close to the middle snaps to it
constexpr int kMinDragWidth = 400;  // window width less the divider below which it cannot be dragged
constexpr std::int64_t kDurationMicros = 450000;
constexpr int kFrameMs = 16;

// ---- layout ----

struct Layout {
  platform::Rect left;     // tab A's view
  platform::Rect right;    // tab B's view
  platform::Rect header;   // the header strip
  platform::Rect divider;  // the divider bar
  int split_x = 0;         // the divider's left edge: the left pane's full width
};

// The divider's left edge for the fraction: round((width − 14) × frac), at
// most width − 174, then at least 160.
int DividerX(int width, double frac);
// The panes below top in a window of width × height. keep 0: the left pane
// stays while the right one slides in from the right edge; keep 1: the right
// pane stays while the left one comes in from beyond the left edge. At
// progress 1 the header is 30 high and the three parts meet edge to edge.
Layout Place(int width, int height, int top, double frac, double progress, int keep);

// ---- the divider ----

// The fraction that puts the divider's middle at the mouse's x (window
// coordinates), held to 0.2 .. 0.8; nothing in a window too narrow to drag in.
std::optional<double> DraggedFrac(int x, int width);
// After a release: 0.5 when within 0.03 of it (exclusive), else unchanged.
double ReleasedFrac(double frac);
// The grip's height on a divider of that height: height − 20, at most 56.
int GripHeight(int height);

// ---- the header ----

// 0 for the left pane, 1 for the right one, −1 over the divider or outside.
int SideAt(int x, int split_x, int gap, int width);
// Whether x (any height) lies in that side's close area: the last 28 pixels
// of its plate and the margin after it.
bool IsCloseHit(int side, int x, int split_x, int width);
// A pane's plate on the header: the left one from 6 to 3 before the divider,
// the right one from 3 after it to 6 before the edge. Not drawn below 60 wide.
struct Plate {
  int x = 0;
  int width = 0;
  bool drawn() const { return width >= 60; }
};
Plate PlateOf(int side, int split_x, int gap, int width);

// ---- the animation ----

// The eased progress at linear position s: a quartic ease-out while opening
// (dir 1), a cubic ease-in-out while closing (dir −1).
double Eased(int dir, double s);

// Where the opening or closing stands.
struct Animation {
  int dir = 0;          // 1 opening, -1 closing, 0 at rest
  int keep = 0;         // the pane that holds its place: 0 left, 1 right
  double progress = 0;  // eased, 0 closed .. 1 open
  std::int64_t start = 0;
};

enum class Step {
  Idle,      // no animation: nothing done, no frame to arm
  Continue,  // a frame drawn; the next follows in 16 ms
  Opened,    // the opening reached its end: the split is at rest, open
  Closed,    // the closing reached its end: the split is to be ended
};
// Starts the opening: progress 0, direction 1, from now.
void BeginOpening(Animation& anim, std::int64_t now_micros);
// Turns the animation round to closing from the progress reached, keeping
// the given side; false (nothing changed) when already closing.
bool BeginClosing(Animation& anim, std::int64_t now_micros, int keep);
// One frame at now: the progress from the time since the start. At the end of
// an opening, direction 0 and progress 1.
Step Tick(Animation& anim, std::int64_t now_micros);

}  // namespace SplitRules

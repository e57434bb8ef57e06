#pragma once
// Rules of closing a tab and of moving a dragged tab to another window: which
// tab is current afterwards, which window takes a tab dropped on the screen,
// and where a torn-off tab's new window opens.

#include <vector>

#include "platform/geometry.h"

namespace TabClosing {

// The current index after the tab at closed was removed, with remaining tabs
// left: one less when the closed tab lay before it, held to the last index;
// -1 when no tab is left.
int CurrentAfterClose(int closed, int current, int remaining);

// The drop band of a window: its top 90 px over its whole width (frame in
// screen coordinates; lower bounds inclusive, upper bounds exclusive).
constexpr int kDropBand = 90;
bool InDropBand(const platform::Rect& frame, int x, int y);

// One of the other main windows, in the application's window order.
struct DropWindow {
  platform::Rect frame;
  bool is_private = false;
};
// The first window of the same privacy whose drop band holds the screen
// point; windows of the other privacy are passed over. -1 for none.
int DropTarget(const std::vector<DropWindow>& windows, int x, int y, bool is_private);

// The frame of the new window of a tab torn off at the screen point: the
// source's size, 140 px left of and 20 px above the point, not left of 0 nor above 30.
platform::Rect NewWindowFrame(int x, int y, platform::Size size);

}  // namespace TabClosing

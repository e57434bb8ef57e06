/*
 * Plain arithmetic on tab indices and screen coordinates; the results are returned as values and
 * no window is touched.
 */
#include "tabs/tab_closing.h"

#include <algorithm>

namespace TabClosing {

int CurrentAfterClose(int closed, int current, int remaining) {
  if (remaining <= 0) return -1;
  if (closed < current) --current;
  // Closing the current tab at index 2 with four left keeps 2, the tab that followed it; closing
  // the last one at index 4 falls back to 3.
  return std::min(current, remaining - 1);
}

bool InDropBand(const platform::Rect& frame, int x, int y) {
  return x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + kDropBand;
}

int DropTarget(const std::vector<DropWindow>& windows, int x, int y, bool is_private) {
  for (std::size_t i = 0; i < windows.size(); ++i)
    if (InDropBand(windows[i].frame, x, y) && windows[i].is_private == is_private) return static_cast<int>(i);
  return -1;
}

platform::Rect NewWindowFrame(int x, int y, platform::Size size) {
  return {std::max(0, x - 140), std::max(30, y - 20), size.width, size.height};
}

}  // namespace TabClosing

#pragma once
// Painting the tab strip from what a window shows: its tabs, the current and
// the dragged tab, the part under the mouse and its hover level, and whether
// the window is private. Everything is drawn whole at each paint; nothing is
// kept between paints.

#include <string>
#include <vector>

#include "tabs/tab_strip_geometry.h"

namespace platform {
class Graphics;
}

namespace TabStripPaint {

// One tab as the strip shows it.
struct Tab {
  std::string title;  // the display title
  std::string url;    // the page address, for the site icon
  bool own_page = false;  // the new-tab page or another of the program's own pages
  bool pinned = false;
  bool sleeping = false;
  bool speaking = false;  // being read aloud
  bool loading = false;
  double shown_progress = 0;
  int group_color = 0;  // 0 for no group
  bool split = false;   // one of the two panes of a split view
};

struct Scene {
  TabStripGeometry strip;
  int height = 40;
  std::vector<Tab> tabs;  // in strip order, as many as the geometry counts
  int current = -1;
  bool is_private = false;
  std::string hover;  // the part under the mouse, as TabStripGeometry::PartAt names it
  double level = 1;   // the hover level, 0 to 1
  bool drag_active = false;
  int drag_index = -1;
  int drag_x = 0;  // where the dragged tab would be, before it is held on the strip
};

void Paint(platform::Graphics& g, const Scene& scene);

// One overflow button ("left", "right" or "list") in its 28-px cell from x:
// a hover fill when enabled and hovered, then its chevron, faded when disabled.
void PaintArrow(platform::Graphics& g, int x, const std::string& part, bool enabled, const std::string& hover,
                double level);

}  // namespace TabStripPaint

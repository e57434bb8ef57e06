#include "platform/screens.h"

#include <gdk/gdk.h>

namespace platform {

namespace {

Rect ToRect(const GdkRectangle& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

std::vector<Screen> Screens() {
  std::vector<Screen> out;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return out;
  int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (!monitor) continue;
    GdkRectangle geometry{}, work{};
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &work);
    out.push_back({ToRect(geometry), ToRect(work)});
  }
  return out;
}

}  // namespace platform

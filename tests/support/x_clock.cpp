#include "support/x_clock.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace testsupport {

unsigned long XServerTime() {
  if (!gdk_display_get_default()) return 0;
  // The server answers a property change with its time; a hidden window of
  // our own asks for those answers.
  static GdkWindow* window = [] {
    GdkWindowAttr attributes{};
    attributes.window_type = GDK_WINDOW_TOPLEVEL;
    attributes.wclass = GDK_INPUT_ONLY;
    attributes.width = attributes.height = 1;
    attributes.event_mask = GDK_PROPERTY_CHANGE_MASK;
    return gdk_window_new(nullptr, &attributes, 0);
  }();
  return gdk_x11_get_server_time(window);
}

int DoubleClickMs() {
  int ms = 400;
  if (GtkSettings* settings = gtk_settings_get_default()) g_object_get(settings, "gtk-double-click-time", &ms, nullptr);
  return ms;
}

}  // namespace testsupport

/*
 * Starts GTK for tests at most once and keeps the outcome, so later calls repeat the first answer;
 * X11 is chosen before gtk_init_check because GDK reads that choice when it opens the display.
 */
#include "platform/toolkit.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace platform {

void UseX11Backend() {
  static bool done = false;
  if (done) return;
  done = true;
  gdk_set_allowed_backends("x11");
}

bool InitToolkitForTests(std::string* error) {
  static int state = 0;  // 0 not tried, 1 ready, -1 failed
  if (state == 0) {
    UseX11Backend();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
      state = -1;
    else
      state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
  }
  // Only the outcome is kept: the reason is put together anew from DISPLAY on each call.
  if (state < 0 && error) {
    const char* display = std::getenv("DISPLAY");
    *error = display && *display ? std::string("cannot open the X display ") + display
                                 : std::string("DISPLAY is not set");
  }
  return state > 0;
}

}  // namespace platform

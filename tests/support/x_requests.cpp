#include "support/x_requests.h"

#include <gdk/gdkx.h>

namespace testsupport {

unsigned long XRequestsSent() {
  Display* x = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  return NextRequest(x) - 1;
}

}  // namespace testsupport

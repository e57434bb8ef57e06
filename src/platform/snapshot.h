#pragma once
// What a window's content area shows on the screen now, read back from the
// display: for checks of drawing and for design screenshots.

#include "platform/geometry.h"
#include "platform/picture.h"

namespace platform {

class Window;

// The content area as shown (the window's own pixels: opaque, but for a clear
// window's transparent ones); an empty picture while the window is not on the screen.
Picture SnapshotContent(const Window& window);
// What the screen shows in that area, whichever program's windows are there;
// an empty picture when it cannot be read.
Picture SnapshotScreen(const Rect& area);

}  // namespace platform

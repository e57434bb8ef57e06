#pragma once
// Start-up of the windowing toolkit. The program itself starts it through
// platform::Application; tests of windows and web views start it directly.

#include <string>

namespace platform {

// Restricts the display backend to X11 (XWayland under Wayland): windows are
// placed by position, which only X11 honours. Must run before the toolkit starts.
void UseX11Backend();

// Starts the toolkit on the X11 display once per process. False (with the
// reason in error) when there is no display to open.
bool InitToolkitForTests(std::string* error = nullptr);

}  // namespace platform

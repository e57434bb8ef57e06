// The tab strip lives in tabs/tab_strip, in the window's parts; the tab list reaches it from here.
#include "tabs/tab_strip.h"
#include "window/main_window.h"
#include "window/window_parts.h"

StripControl& MainWindow::Strip() { return parts_->Strip(); }

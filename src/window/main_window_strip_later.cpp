// Placeholders for work that comes later, each the least that the tab strip
// and the closing of tabs need until its own work replaces it.
#include "window/main_window.h"

// The key window is the one with the keyboard focus.
bool MainWindow::WindowIsKey() const { return IsActive(); }

// Placeholders for work that comes later, each the least that the tab strip
// and the closing of tabs need until its own work replaces it.
#include "window/main_window.h"

// The tab's context menu comes with tab groups and the other tab commands.
void MainWindow::ShowTabMenu(int index) { (void)index; }

// The key window is the one with the keyboard focus.
bool MainWindow::WindowIsKey() const { return IsActive(); }

// Placeholders for work that comes later, each the least that the tab strip
// and the closing of tabs need until its own work replaces it.
#include "window/main_window.h"

// Split view comes with its own work: until then ending it only forgets the panes.
void MainWindow::SplitReset() {
  SplitA = nullptr;
  SplitB = nullptr;
  LayoutTabs();
  TabBar.Invalidate();
}

// The pinned list is written with the saved session and pinned tabs.
void MainWindow::SyncPinned() {}

// The tab's context menu comes with tab groups and the other tab commands.
void MainWindow::ShowTabMenu(int index) { (void)index; }

// The tab overview comes with its page.
void MainWindow::OpenTabOverview() {}

// The key window is the one with the keyboard focus.
bool MainWindow::WindowIsKey() const { return IsActive(); }

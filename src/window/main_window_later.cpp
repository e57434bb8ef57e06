// Operations of the main window that the tab list calls and that come with
// later work; each does the least its callers need until then. Each one's
// own work replaces it here.
#include "tab/browser_tab.h"
#include "window/main_window.h"

// Comes with sleeping tabs: no tab is put to sleep yet.
void MainWindow::WakeTab(TabState&) {}

// Split view is not started yet; ending it clears the panes and shows the current tab alone.
void MainWindow::SplitReset() {
  SplitA = nullptr;
  SplitB = nullptr;
  for (int i = 0; i < TabCount(); ++i) ShowTabView(i, i == CurrentIndex);
  LayoutTabs();
  TabBar.Invalidate();
}

void MainWindow::LayoutSplit(int) {}

// Come with login detection and autofill.
void MainWindow::CheckLoginForm(TabState&) {}
void MainWindow::ReadCapture(TabState&) {}
void MainWindow::RecheckLoginForm() {}
void MainWindow::PollFocus() {}

// Operations of the main window that the tab list calls and that come with
// later work; each does the least its callers need until then. Each one's
// own work replaces it here.
#include "tab/browser_tab.h"
#include "window/main_window.h"

// Come with login detection and autofill.
void MainWindow::CheckLoginForm(TabState&) {}
void MainWindow::ReadCapture(TabState&) {}
void MainWindow::RecheckLoginForm() {}
void MainWindow::PollFocus() {}

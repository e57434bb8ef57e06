// The tab strip lives in tabs/tab_strip; the tab list reaches it through the window.
#include "tabs/tab_strip.h"
#include "window/main_window.h"
#include "window/window_parts.h"

void MainWindow::RevealTab(int index) { parts_->Strip().Reveal(index); }

void MainWindow::UpdateSpinner() { parts_->Strip().UpdateSpinner(); }

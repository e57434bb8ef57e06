// The main window's share of the saved session and of the pinned tabs.
#include "tabs/session_tabs.h"
#include "window/main_window.h"

void MainWindow::AddSessionTo(std::vector<std::string>& list) { SessionTabs::AddSessionTo(*this, list); }

void MainWindow::SaveSessionPeriodic() { SessionTabs::SaveSessionPeriodic(*this); }

void MainWindow::TogglePin(int index) { SessionTabs::TogglePin(*this, index); }

void MainWindow::SyncPinned() { SessionTabs::SyncPinned(*this); }

void MainWindow::AddPinnedTo(std::vector<std::string>& list) { SessionTabs::AddPinnedTo(*this, list); }

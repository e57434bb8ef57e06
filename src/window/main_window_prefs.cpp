// The main window's ends of its link with the preferences window.
#include "prefs/prefs_ahead.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"
#include "window/window_parts.h"

void MainWindow::ShowPreferences() { parts_->Prefs().Show(); }

void MainWindow::ApplyPrefs() {
  if (WindowClosed) return;
  // The preferences have closed: the next ones are made ahead a moment later.
  parts_->Prefs().PrepareLater();
  // Only a start page is written anew from the new settings: history, notes,
  // bookmarks, error and source pages stay as they are.
  BrowserTab* tab = CurrentTab();
  if (tab && IsStartPage(tab->State().PageURL())) ShowNewTabPage(tab);
  RefreshUI();
}

bool MainWindow::IsStartPage(const std::string& url) { return BrowserTab::WrittenPageAt(url) == WrittenPage::Start; }

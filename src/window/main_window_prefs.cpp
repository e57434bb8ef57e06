// The main window's ends of its link with the preferences window.
#include "core/own_page.h"
#include "core/text.h"
#include "prefs/prefs_window.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

void MainWindow::ShowPreferences() {
  if (PrefsPage::Current) {
    PrefsPage::Current->Show();
    return;
  }
  // In the ready start page's web process when there is one: no process is started
  // for it, and its fonts and drawing are already set up there.
  PrefsWindow* prefs = PrefsWindow::Make(profile_.Favorites(), OverviewShare());
  BrowserTab* tab = CurrentTab();
  if (tab && !OwnPage::IsNewTab(tab->PageURL)) prefs->CurrentPageURL = tab->PageURL;
  prefs->Show();
}

void MainWindow::ApplyPrefs() {
  if (WindowClosed) return;
  // Only a start page is written anew from the new settings: history, notes,
  // bookmarks, error and source pages stay as they are.
  BrowserTab* tab = CurrentTab();
  if (tab && IsStartPage(tab->PageURL)) ShowNewTabPage(tab);
  RefreshUI();
}

bool MainWindow::IsStartPage(const std::string& url) {
  if (url.empty()) return false;
  return OwnPage::IsOwn(url) && (Text::ContainsNoCase(url, "rezuvid_newtab.html") || Text::ContainsNoCase(url, "rezuvid_prive"));
}

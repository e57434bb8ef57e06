// The history and notes pages in the window's tabs, and the highlights of
// the current tab's page.
#include "core/loc.h"
#include "core/own_page.h"
#include "core/text.h"
#include "notes/page_notes.h"
#include "notes_ui/history_page.h"
#include "notes_ui/notes_page.h"
#include "pages/ready_page.h"
#include "platform/timeline.h"
#include "profile/profile.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace {

// The first tab showing that page file of the program's own; -1 for none.
int TabShowing(const WindowTabs<BrowserTab>& tabs, const char* kind) {
  for (int i = 0; i < tabs.Count(); ++i) {
    const std::string& url = tabs.At(i)->State().PageURL();
    if (OwnPage::IsOwn(url) && Text::ContainsNoCase(url, kind)) return i;
  }
  return -1;
}

}  // namespace

// A new tab on the page, titled at once. A web-app window hands the address
// to the browser instead: its own tab keeps its title.
void MainWindow::OpenOwnPageTab(const std::string& url, const std::string& title) {
  if (url.empty()) return;  // the page could not be written
  const int before = tabs_.Count();
  NewTab(url);
  BrowserTab* tab = CurrentTab();
  if (!tab || tabs_.Count() == before) return;
  tab->Retitle(title);
}

void MainWindow::OpenHistoryPage() {
  if (IsClosing()) return;
  platform::timeline::Note("page: command");
  if (int i = TabShowing(tabs_, "rezuvid_historique"); i >= 0) {
    SelectTab(i);
    ShowHistoryPage(tabs_.At(i));
    return;
  }
  if (!OpenReadyPage(WindowPages::Ahead::History, Loc::T("Historique"))) {
    const std::string url = HistoryPage::WritePage();
    platform::timeline::Note("page: written");
    OpenOwnPageTab(url, Loc::T("Historique"));
  }
  ReadyOwn(WindowPages::Ahead::History).PrepareLater();
}

void MainWindow::ShowHistoryPage(BrowserTab* tab) {
  if (IsClosing() || !HasTab(tab)) return;
  const std::string url = HistoryPage::WritePage();
  if (url.empty()) return;
  tab->Retitle(Loc::T("Historique"));
  tab->LoadURL(url);
}

void MainWindow::OpenNotesPage() {
  if (IsClosing()) return;
  platform::timeline::Note("page: command");
  if (int i = TabShowing(tabs_, "rezuvid_notes"); i >= 0) {
    SelectTab(i);
    ShowNotesPage(tabs_.At(i));
    return;
  }
  if (!OpenReadyPage(WindowPages::Ahead::Notes, Loc::T("Notes"))) {
    const std::string url = NotesPage::WritePage(profile_.Notes());
    platform::timeline::Note("page: written");
    OpenOwnPageTab(url, Loc::T("Notes"));
  }
  ReadyOwn(WindowPages::Ahead::Notes).PrepareLater();
}

void MainWindow::ShowNotesPage(BrowserTab* tab) {
  if (IsClosing() || !HasTab(tab)) return;
  const std::string url = NotesPage::WritePage(profile_.Notes());
  if (url.empty()) return;
  tab->Retitle(Loc::T("Notes"));
  tab->LoadURL(url);
}

void MainWindow::AddHighlight(const std::string& url, const std::string& text, const std::string& color,
                              const std::string& note) {
  const std::string id = profile_.Notes().Add(url, text, color, note);
  RefreshReadyPagesEverywhere();
  BrowserTab* tab = CurrentTab();
  // The selection was read before a question: the tab may show another page by now.
  if (IsClosing() || !tab || !tab->HasView() ||
      !PageNotes::SamePage(PageNotes::KeyOf(tab->State().PageURL()), PageNotes::KeyOf(url)))
    return;
  tab->RunScriptIn(PageNotes::kScriptWorld,
                         profile_.Notes().Script(url, PageNotes::OneItemJSON(id, text, color, note)));
}

void MainWindow::ClearHighlights(const std::string& url) {
  profile_.Notes().ClearPage(url);
  RefreshReadyPagesEverywhere();
  if (BrowserTab* tab = CurrentTab(); tab && tab->HasView() && !IsClosing())
    tab->RunScriptIn(PageNotes::kScriptWorld, PageNotes::ClearScript());
}

void MainWindow::ReapplyNotes() {
  if (IsClosing()) return;
  RefreshReadyPages();
  for (const auto& tab : tabs_) tab->ReapplyNotes();
}

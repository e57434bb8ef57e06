/*
 * Runs the search card: Make builds the window and its view, the opening and closing hooks keep
 * TabSearchPage::Current in step, and RunCommand carries the page's clicks to the main window they
 * name.
 */
#include "tabs/tab_search_window.h"

#include "core/main_windows.h"
#include "tabs/tab_search_page.h"
#include "tabs/tab_search_view.h"

namespace {
constexpr int kReadyMs = 400;
}

TabSearchWindow::TabSearchWindow() : PageWindow({"Rechercher dans les onglets", kWidth, kHeight, kReadyMs}) {}

TabSearchWindow* TabSearchWindow::Make() {
  auto* window = new TabSearchWindow();
  auto view = std::make_unique<TabSearchView>();
  // Set before Open, so the view has its window from the first command on.
  view->Owner = window;
  window->Open(std::move(view));
  return window;
}

// The cast holds because Make hands Open a TabSearchView.
TabSearchView* TabSearchWindow::View() { return static_cast<TabSearchView*>(PageWindow::View()); }

void TabSearchWindow::Opened() { TabSearchPage::Current = this; }

void TabSearchWindow::Closing() {
  // Clears the pointer only while it still names this window.
  if (TabSearchPage::Current == this) TabSearchPage::Current = nullptr;
}

std::string TabSearchWindow::WritePage(bool glass) { return TabSearchPage::WritePage(PrivateWindows, glass); }

void TabSearchWindow::DeletePage() { TabSearchPage::DeletePage(PrivateWindows); }

void TabSearchWindow::RunCommand(const PageCommand::Command& command) {
  // Windows are named by their lasting number, so a window that closed meanwhile shifts nothing.
  MainWindowHooks* target = MainWindows::ById(command.Number("w", -1));
  if (target && target->PrivateWindow() != PrivateWindows)
    target = nullptr;  // never a window the list does not show
  const int i = command.Number("i", -1);
  if (command.Is("close")) {
    Close();
  } else if (command.Is("tabgo")) {
    if (!target) return;
    // The card closes before the tab is activated; after this only the locals target and i are
    // used.
    Close();
    target->ActivateTab(i);
  } else if (command.Is("tabclose")) {
    if (!target) return;
    target->CloseTabAt(i);
    // Closing a tab shifts those behind it: with tab 1 gone, the old tab 2 answers to 1, so the
    // page needs new indexes.
    CallHook("dorvSetData", TabSearchPage::DataJS(PrivateWindows));
  }
}

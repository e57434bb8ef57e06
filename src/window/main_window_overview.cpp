// The main window's thumbnails, tab overview and tab search: the overview is
// the tabs/ component in the window's parts, reached here by the window's
// callers; tab search is a card window of its own.
#include "core/own_page.h"
#include "pages/ready_page.h"
#include "prefs/prefs_ahead.h"
#include "tab/browser_tab.h"
#include "tab/tab_thumbs.h"
#include "tabs/tab_overview.h"
#include "tabs/tab_overview_page.h"
#include "tabs/tab_search_page.h"
#include "tabs/tab_search_window.h"
#include "window/main_window.h"
#include "window/window_parts.h"

namespace {

constexpr int kSearchTopOffset = 90;

}  // namespace

// ---- thumbnails ----

void MainWindow::RequestThumb(TabState& tab) { ThumbCapture::Request(&tab); }

void MainWindow::LoadSettled() {
  if (WindowClosed) return;
  BrowserTab* tab = CurrentTab();
  // Once the window's page has come, its first new tab is made ahead too, not
  // only those after one was shown: the first Ctrl+T is then as quick as the rest.
  if (tab && !tab->State().IsLoading()) {
    parts_->ReadyStart().PrepareOnceCalm();
    // The preferences too, beside that start page once it has come.
    parts_->Prefs().PrepareOnceCalm();
    // And history, bookmarks and notes after it, one by one: their first open is as quick as the next.
    for (WindowPages::Ahead page : WindowPages::kAhead) ReadyOwn(page).PrepareOnceCalm();
  }
  // A while after each load: the overview's view is made ahead once the window is still.
  parts_->Overview().PageLoaded();
  if (!tab || tab->State().IsLoading() || OwnPage::IsNewTab(tab->State().PageURL())) return;
  ThumbCapture::Request(&tab->State());
}

// ---- the overview ----

std::string MainWindow::TabOverviewJS() { return TabOverviewPage::DataJS(*this); }

const platform::WebView* MainWindow::OverviewShare() {
  BrowserTab* page = parts_->ReadyStart().Ready();
  if (IsPrivate || !page || !page->HasView() || page->State().IsLoading() || page->Web().IsLoading()) return nullptr;
  return OwnPage::IsNewTab(page->State().PageURL()) ? &page->Web() : nullptr;
}


OverviewControl& MainWindow::Overview() { return parts_->Overview(); }

// ---- tab search ----

void MainWindow::OpenTabSearch() {
  if (TabSearchPage::Current) {
    TabSearchPage::Current->Close();
    return;
  }
  TabSearchWindow* search = TabSearchWindow::Make();
  search->PrivateWindows = IsPrivate;
  const platform::Rect frame = Frame();
  search->Move(frame.x + (frame.width - TabSearchWindow::kWidth) / 2, frame.y + kSearchTopOffset);
  search->Present();
}

// The main window's thumbnails, tab overview and tab search: the overview is
// the tabs/ component in the window's parts, reached here by the window's
// callers; tab search is a card window of its own.
#include "core/own_page.h"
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

void MainWindow::ThumbOfCurrent() {
  BrowserTab* tab = CurrentTab();
  if (WindowClosed || !tab || tab->IsLoading || OwnPage::IsNewTab(tab->PageURL)) return;
  ThumbCapture::Request(tab);
}

// ---- the overview ----

std::string MainWindow::TabOverviewJS() { return TabOverviewPage::DataJS(*this); }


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

// The main window's thumbnails, tab overview and tab search: the overview is
// a page laid over the web content below the chrome, shown 280 ms after it
// is asked for, closed with a 0.2 s fade; its page commands come back here
// and run one per turn. Tab search is a card window of its own.
#include <algorithm>

#include "pages/page_command.h"
#include "tabs/tab_overview_view.h"
#include "platform/loop.h"
#include "platform/window_style.h"
#include "tab/browser_tab.h"
#include "tabs/tab_overview_page.h"
#include "tabs/tab_search_page.h"
#include "tabs/tab_search_window.h"
#include "tab/tab_thumbs.h"
#include "window/main_window.h"

namespace {

constexpr int kShowDelayMs = 280;
constexpr int kFadeMs = 210;
constexpr int kMinOverviewHeight = 100;
constexpr int kSearchTopOffset = 90;

}  // namespace

void MainWindow::OverviewViewDeleter::operator()(TabOverviewView* view) const { delete view; }

// ---- thumbnails ----

void MainWindow::RequestThumb(TabState& tab) { ThumbCapture::Request(&tab); }

void MainWindow::ThumbOfCurrent() {
  BrowserTab* tab = CurrentTab();
  if (WindowClosed || !tab || tab->IsLoading || IsNewTab(tab->PageURL)) return;
  ThumbCapture::Request(tab);
}

// ---- the overview ----

std::string MainWindow::TabOverviewJS() { return TabOverviewPage::DataJS(*this); }

void MainWindow::OpenTabOverview() {
  if (OverviewView) {
    HideTabOverview();
    return;
  }
  const auto& closed = TabOverviewPage::ClosedAt;
  if (closed && platform::MonotonicMicros() - *closed < TabOverviewPage::kReopenGuardMicros) return;
  // Whatever it shows: the capture skips a loading tab by itself.
  if (BrowserTab* tab = CurrentTab()) ThumbCapture::Request(tab);
  // The data is taken when the page is written, so a picture taken meanwhile is in it.
  platform::CallLater(kShowDelayMs, [life = Life(), this] {
    if (!life.expired()) ShowTabOverview();
  });
}

void MainWindow::ShowTabOverview() {
  if (WindowClosed || OverviewView) return;
  overview_shown_.reset(new TabOverviewView());
  TabOverviewView& view = *overview_shown_;
  view.HostWin = this;
  view.SetAnchors({true, true, true, true});
  const platform::Size size = ContentSize();
  const int top = ContentTop();
  view.PlaceIn(*this, {0, top, size.width, std::max(kMinOverviewHeight, size.height - top)});
  OverviewView = &view;
  platform::WindowStyle::MakeWebViewTransparent(&view);
  const std::string page = TabOverviewPage::WritePage(*this, false);
  if (!page.empty()) view.LoadURL(page);
}

void MainWindow::OverviewLoaded() {
  if (WindowClosed || !OverviewView) return;
  OverviewView->RunScript("window.dorvPlay&&dorvPlay();");
  OverviewView->GrabFocus();
}

void MainWindow::LeaveOverview() {
  if (!OverviewKeep) HideTabOverview();
}

void MainWindow::HideTabOverview() {
  if (!OverviewView) return;
  std::unique_ptr<TabOverviewView, OverviewViewDeleter> view = std::move(overview_shown_);
  OverviewView = nullptr;
  view->HostWin = nullptr;
  if (OverviewFading) RemoveFadedOverview();
  overview_fading_ = std::move(view);
  OverviewFading = overview_fading_.get();
  OverviewFading->RunScript("window.dorvOut&&dorvOut();");
  platform::CallLater(kFadeMs, [life = Life(), this, fading = OverviewFading] {
    // A later overview that began to fade meanwhile has its own timer.
    if (!life.expired() && OverviewFading == fading) RemoveFadedOverview();
  });
  TabOverviewPage::ClosedAt = platform::MonotonicMicros();
  if (WindowClosed) return;
  if (BrowserTab* tab = CurrentTab()) tab->Web().GrabFocus();
}

void MainWindow::RemoveFadedOverview() {
  if (!OverviewFading) return;
  OverviewFading = nullptr;
  overview_fading_.reset();
  if (!OverviewView) TabOverviewPage::DeletePage();
}

void MainWindow::OverviewCommand(const std::string& url) {
  if (!WindowClosed) overview_queue_.Push(url);
}

void MainWindow::RunOverviewCommand(const std::string& url) {
  if (WindowClosed) return;
  const std::optional<PageCommand::Command> command = PageCommand::Decode(url);
  if (!command) return;
  const int index = command->Number("i", -1);
  if (command->Is("close")) {
    HideTabOverview();
  } else if (command->Is("ovgo")) {
    HideTabOverview();
    ActivateTab(index);
    // The closing gave the keyboard to the tab that was current; it goes to the one shown now.
    if (BrowserTab* tab = CurrentTab(); tab && !WindowClosed) tab->Web().GrabFocus();
  } else if (command->Is("ovnew")) {
    HideTabOverview();
    NewTab("");
  } else if (command->Is("ovclose")) {
    // The selection that follows the close leaves the overview open.
    OverviewKeep = true;
    CloseTabAt(index);
    OverviewKeep = false;
    if (!WindowClosed && OverviewView && !Tabs.empty())
      OverviewView->RunScript("dorvSetData(" + TabOverviewJS() + ");");
  }
}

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

#include "tabs/tab_overview.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/own_page.h"
#include "pages/page_command.h"
#include "platform/loop.h"
#include "platform/timeline.h"
#include "platform/webview.h"
#include "platform/window_style.h"
#include "tab/browser_tab.h"
#include "tab/tab_thumbs.h"
#include "tabs/tab_layout.h"
#include "tabs/tab_overview_page.h"

namespace {

constexpr int kShowDelayMs = 280;
constexpr int kFadeMs = 210;
constexpr int kMinOverviewHeight = 100;
// Once the one before has faded: the next is drawn while the user is back on the page.
constexpr int kReadyAfterMs = 500;
constexpr int kSpareWaitMs = 500;
// Beside the start page made ahead, once the window's pages have been still this long (that
// page made by then), so that it never competes with a page or a new tab.
constexpr int kStillAfterMs = 1500;
constexpr int kStillRetryMs = 1000;
constexpr int kStillTries = 5;
// What the page made ahead reads at its start: its entry waits until shown.
constexpr const char* kOutOfSightScript = "window.dorvOutOfSight=1;";

}  // namespace

void TabOverview::Open() {
  platform::timeline::Note("page: command");
  if (shown_) {
    Hide();
    return;
  }
  const auto& closed = TabOverviewPage::ClosedAt;
  if (closed && platform::MonotonicMicros() - *closed < TabOverviewPage::kReopenGuardMicros) return;
  const std::uint64_t wait = waiting_ = ++openings_;
  // The first of the picture and the timer shows it; the other finds it shown.
  auto show = [life = std::weak_ptr<TabOverview*>(life_), this, wait] {
    if (!life.expired() && waiting_ == wait) Show();
  };
  // Whatever it shows: the capture skips a loading tab by itself. The data is taken as it
  // shows, so the picture is in it once taken.
  BrowserTab* tab = tabs_.Current();
  TabState* record = tab ? &tab->State() : nullptr;
  if (record) ThumbCapture::Request(record);
  ThumbCapture::WhenDone(record, show);
  platform::CallLater(kShowDelayMs, show);
}

void TabOverview::PrepareLater() {
  if (ready_ || ready_timer_.Pending() || window_.IsClosing()) return;
  // A private window's views never take the shared context's spare.
  if (!host_.OverviewStore()) platform::WebView::KeepSpareProcess(true);
  ready_timer_.Start(kReadyAfterMs, [this] { MakeReady(); });
}

void TabOverview::PageLoaded() {
  // A private window's would be a process of its own for an overview it may never show.
  if (ready_ || window_.IsClosing() || host_.OverviewStore()) return;
  still_tries_ = 0;
  still_timer_.Start(kStillAfterMs, [this] { MakeWhenStill(); });
}

void TabOverview::Release() {
  if (ready_ || ready_timer_.Pending() || still_timer_.Pending()) released_ = true;
  ready_timer_.Cancel();
  still_timer_.Cancel();
  ready_.reset();
}

void TabOverview::Resume() {
  if (!released_) return;
  released_ = false;
  PageLoaded();
}

bool TabOverview::InShare(const TabOverviewView& view) {
  const platform::WebView* share = host_.OverviewShare();
  return share && view.SharesProcessWith(*share);
}

void TabOverview::MakeWhenStill() {
  if (ready_ || window_.IsClosing() || shown_ || fading_ || waiting_) return;
  const BrowserTab* tab = tabs_.Current();
  if (!host_.OverviewShare() || (tab && tab->State().IsLoading())) {
    if (++still_tries_ < kStillTries) still_timer_.Start(kStillRetryMs, [this] { MakeWhenStill(); });
    return;
  }
  MakeReady();
}

bool TabOverview::Reusable(const TabOverviewView& view) {
  if (view.IsLoading() || !OwnPage::IsFile(view.URL(), TabOverviewPage::kAheadFileName) ||
      ready_text_ != TabOverviewPage::AheadPage())
    return false;
  return host_.OverviewStore() || !host_.OverviewShare() || InShare(view);
}

platform::Rect TabOverview::FrameAt(int x) {
  const platform::Size size = window_.ContentSize();
  const int top = window_.ContentTop();
  return {x, top, size.width, std::max(kMinOverviewHeight, size.height - top)};
}

void TabOverview::Park(TabOverviewView& view) {
  // Out of sight and still: its entry waits. Undrawn, hidden, it holds no drawing of the engine's (a
  // page drawn once keeps its drawing when hidden); it draws its page when it shows.
  view.AddUserScript(kOutOfSightScript, false);
  view.SetVisible(false);
}

platform::WebViewOptions TabOverview::ViewOptions() {
  platform::WebViewOptions options;
  if (std::optional<platform::WebContext> store = host_.OverviewStore())
    options.context = std::move(store);
  else
    options.related = host_.OverviewShare();
  return options;
}

void TabOverview::MakeReady() {
  if (ready_ || window_.IsClosing()) return;
  platform::WebViewOptions options = ViewOptions();
  // Not while one shows or fades, nor while the process it would take starts: a view drawn
  // out of sight then holds the loop.
  if (shown_ || fading_ || (!options.context && !options.related && !platform::WebView::SpareProcessReady())) {
    ready_timer_.Start(kSpareWaitMs, [this] { MakeReady(); });
    return;
  }
  std::string text = TabOverviewPage::AheadPage();
  const std::string page = TabOverviewPage::WriteAheadPage(text, window_.PrivateWindow());
  if (page.empty()) return;
  ready_text_ = std::move(text);
  auto view = std::make_unique<TabOverviewView>(TabOverviewPage::kAheadFileName, options);
  view->SetAnchors({true, true, true, true});
  host_.PlaceOverview(*view, FrameAt(TabLayout::kParkedX));
  platform::WindowStyle::MakeWebViewTransparent(view.get());
  Park(*view);
  view->LoadURL(page);
  ready_ = std::move(view);
}

std::unique_ptr<TabOverviewView> TabOverview::ViewToShow(const platform::Rect& frame) {
  const std::string data = host_.OverviewData();
  // One made before the look or the language changed goes.
  if (ready_ && ready_text_ != TabOverviewPage::AheadPage()) ready_.reset();
  if (ready_ && !ready_->IsLoading() && OwnPage::IsFile(ready_->URL(), TabOverviewPage::kAheadFileName)) {
    std::unique_ptr<TabOverviewView> view = std::move(ready_);
    view->RemoveUserScript(kOutOfSightScript);
    // Views placed since lie above it. Shown only once in its place: the engine sets a view up to
    // draw each time it is shown, and bringing a shown view to the front shows it anew.
    view->BringToFront();
    view->SetFrame(frame);
    view->SetVisible(true);
    view->RunScript("window.dorvOutOfSight=0;dorvSetData(" + data + ");");
    platform::timeline::Note("page: data pushed");
    OverviewShown(*view);
    return view;
  }
  auto view = std::make_unique<TabOverviewView>(std::string(), ViewOptions());
  view->SetAnchors({true, true, true, true});
  host_.PlaceOverview(*view, frame);
  platform::WindowStyle::MakeWebViewTransparent(view.get());
  const std::string page = TabOverviewPage::WritePage(data, false, window_.PrivateWindow());
  platform::timeline::Note("page: written");
  if (!page.empty()) view->LoadURL(page);
  return view;
}

void TabOverview::Show() {
  waiting_ = 0;
  if (window_.IsClosing() || shown_) return;
  shown_ = ViewToShow(FrameAt(0));
  shown_->Owner = this;
}

void TabOverview::OverviewLoaded() {
  if (window_.IsClosing() || !shown_) return;
  OverviewShown(*shown_);
}

void TabOverview::OverviewShown(TabOverviewView& view) {
  view.RunScript("window.dorvPlay&&dorvPlay();");
  view.GrabFocus();
}

void TabOverview::Hide() {
  if (!shown_) return;
  std::unique_ptr<TabOverviewView> view = std::move(shown_);
  view->Owner = nullptr;
  if (fading_) RemoveFaded();
  fading_ = std::move(view);
  fading_->RunScript("window.dorvOut&&dorvOut();");
  platform::CallLater(kFadeMs, [life = std::weak_ptr<TabOverview*>(life_), this, fading = fading_.get()] {
    // A later overview that began to fade meanwhile has its own timer.
    if (!life.expired() && fading_.get() == fading) RemoveFaded();
  });
  TabOverviewPage::ClosedAt = platform::MonotonicMicros();
  if (window_.IsClosing()) return;
  if (BrowserTab* tab = tabs_.Current()) tab->Web().GrabFocus();
}

void TabOverview::SelectionChanging() {
  if (shown_ && !keep_) Hide();
}

void TabOverview::RemoveFaded() {
  if (!fading_) return;
  std::unique_ptr<TabOverviewView> view = std::move(fading_);
  if (!shown_) TabOverviewPage::DeletePage(window_.PrivateWindow());
  // The page made ahead serves the next overview as it is: a new page in its process would
  // add to what the one before left there.
  if (!ready_ && !window_.IsClosing() && Reusable(*view)) {
    view->SetFrame(FrameAt(TabLayout::kParkedX));
    Park(*view);
    view->RunScript("window.dorvOutOfSight=1;document.body.classList.remove('go','out');dorvSetData([]);");
    ready_ = std::move(view);
    return;
  }
  view.reset();
  PrepareLater();
}

void TabOverview::OverviewCommand(const std::string& url) {
  if (!window_.IsClosing()) queue_.Push(url);
}

void TabOverview::RunCommand(const std::string& url) {
  if (window_.IsClosing()) return;
  const std::optional<PageCommand::Command> command = PageCommand::Decode(url);
  if (!command) return;
  const int index = command->Number("i", -1);
  if (command->Is("close")) {
    Hide();
  } else if (command->Is("ovgo")) {
    Hide();
    host_.ActivateTab(index);
    // The closing gave the keyboard to the tab that was current; it goes to the one shown now.
    if (BrowserTab* tab = tabs_.Current(); tab && !window_.IsClosing()) tab->Web().GrabFocus();
  } else if (command->Is("ovnew")) {
    Hide();
    window_.NewTab("");
  } else if (command->Is("ovclose")) {
    // The selection that follows the close leaves the overview open.
    keep_ = true;
    host_.CloseTabAt(index);
    keep_ = false;
    if (!window_.IsClosing() && shown_ && tabs_.Count() > 0)
      shown_->RunScript("dorvSetData(" + host_.OverviewData() + ");");
  }
}

#include "tabs/tab_overview.h"

#include <algorithm>
#include <optional>
#include <string>

#include "pages/page_command.h"
#include "platform/loop.h"
#include "platform/timeline.h"
#include "platform/window_style.h"
#include "tab/browser_tab.h"
#include "tab/tab_thumbs.h"
#include "tabs/tab_overview_page.h"

namespace {

constexpr int kShowDelayMs = 280;
constexpr int kFadeMs = 210;
constexpr int kMinOverviewHeight = 100;

}  // namespace

void TabOverview::Open() {
  platform::timeline::Note("page: command");
  if (shown_) {
    Hide();
    return;
  }
  const auto& closed = TabOverviewPage::ClosedAt;
  if (closed && platform::MonotonicMicros() - *closed < TabOverviewPage::kReopenGuardMicros) return;
  // Whatever it shows: the capture skips a loading tab by itself.
  if (BrowserTab* tab = host_.CurrentTab()) ThumbCapture::Request(tab);
  // The data is taken when the page is written, so a picture taken meanwhile is in it.
  platform::CallLater(kShowDelayMs, [life = std::weak_ptr<TabOverview*>(life_), this] {
    if (!life.expired()) Show();
  });
}

void TabOverview::Show() {
  if (host_.IsClosing() || shown_) return;
  shown_ = std::make_unique<TabOverviewView>();
  TabOverviewView& view = *shown_;
  view.Owner = this;
  view.SetAnchors({true, true, true, true});
  const platform::Size size = host_.ContentSize();
  const int top = host_.ContentTop();
  host_.PlaceOverview(view, {0, top, size.width, std::max(kMinOverviewHeight, size.height - top)});
  platform::WindowStyle::MakeWebViewTransparent(&view);
  const std::string page = TabOverviewPage::WritePage(host_.OverviewData(), false);
  platform::timeline::Note("page: written");
  if (!page.empty()) view.LoadURL(page);
}

void TabOverview::OverviewLoaded() {
  if (host_.IsClosing() || !shown_) return;
  shown_->RunScript("window.dorvPlay&&dorvPlay();");
  shown_->GrabFocus();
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
  if (host_.IsClosing()) return;
  if (BrowserTab* tab = host_.CurrentTab()) tab->Web().GrabFocus();
}

void TabOverview::SelectionChanging() {
  if (shown_ && !keep_) Hide();
}

void TabOverview::RemoveFaded() {
  if (!fading_) return;
  fading_.reset();
  if (!shown_) TabOverviewPage::DeletePage();
}

void TabOverview::OverviewCommand(const std::string& url) {
  if (!host_.IsClosing()) queue_.Push(url);
}

void TabOverview::RunCommand(const std::string& url) {
  if (host_.IsClosing()) return;
  const std::optional<PageCommand::Command> command = PageCommand::Decode(url);
  if (!command) return;
  const int index = command->Number("i", -1);
  if (command->Is("close")) {
    Hide();
  } else if (command->Is("ovgo")) {
    Hide();
    host_.ActivateTab(index);
    // The closing gave the keyboard to the tab that was current; it goes to the one shown now.
    if (BrowserTab* tab = host_.CurrentTab(); tab && !host_.IsClosing()) tab->Web().GrabFocus();
  } else if (command->Is("ovnew")) {
    Hide();
    host_.NewTab("");
  } else if (command->Is("ovclose")) {
    // The selection that follows the close leaves the overview open.
    keep_ = true;
    host_.CloseTabAt(index);
    keep_ = false;
    if (!host_.IsClosing() && shown_ && host_.TabCount() > 0)
      shown_->RunScript("dorvSetData(" + host_.OverviewData() + ");");
  }
}

#include "pages/ready_page.h"

#include <chrono>

#include "core/own_page.h"
#include "platform/timeline.h"
#include "platform/webview.h"
#include "tab/browser_tab.h"

namespace {

constexpr int kReadyAfterMs = 1000;
// How often MakeOncePageDrawn looks whether the window's page has drawn.
constexpr int kLookMs = 100;
// After a load or a change, what the page does at once is over (its data drawn in).
constexpr int kPictureAfterMs = 300;
// After each minute: the page's own clock has ticked, even slowed down as a hidden page's timers are.
constexpr int kPictureAfterMinuteMs = 2000;

int MsToNextPicture() {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return static_cast<int>(60000 - now % 60000) + kPictureAfterMinuteMs;
}

// Whether the tab still shows the page file at url (its own query or fragment allowed).
bool Shows(const BrowserTab& tab, const std::string& url) {
  const std::size_t slash = url.rfind('/');
  return slash != std::string::npos && OwnPage::IsFile(tab.State().PageURL(), url.substr(slash + 1));
}

}  // namespace

ReadyPage::ReadyPage(ReadyPageHost& host) : host_(host) {}

ReadyPage::~ReadyPage() = default;

void ReadyPage::PrepareLater() {
  if (!host_.KeepsPageReady() || tab_ || make_timer_.Pending()) return;
  // A page shown meanwhile: the window is past its first page.
  calm_.Cancel();
  host_.KeepSpareProcess();
  make_timer_.Start(kReadyAfterMs, [this] { Make(); });
}

void ReadyPage::PrepareOnceCalm() {
  // Given back for want of memory: made again once the window is used (Resume), not as a load settles.
  if (released_ || !host_.KeepsPageReady() || tab_ || make_timer_.Pending() || calm_.Pending()) return;
  calm_.Start([this] {
    if (!host_.KeepsPageReady() || tab_) return;
    host_.KeepSpareProcess();
    Make();
  }, host_.CalmAtMostMs(), [this] {
    // The web process it starts in is begun once that page has loaded: a process takes longer
    // to start than the calm takes to come, and a new tab meanwhile waits for it.
    if (!host_.KeepsPageReady() || tab_) return;
    host_.BeginSpareProcess([this, alive = std::weak_ptr<int>(alive_)] {
      if (!alive.expired()) MakeOncePageDrawn();
    });
  });
}

void ReadyPage::MakeOncePageDrawn() {
  // The page's first layout there takes longer than the calm takes to come, and a new tab meanwhile
  // would wait for it; once the window's page is on the screen, it no longer holds its pixels back.
  // Made in the process once started: a view shown while its own process starts may wait long for it.
  if (!host_.MadeOncePageDrawn() || tab_ || !calm_.Pending() || !host_.KeepsPageReady()) return;
  if (!host_.ShownPageDrawn()) {
    drawn_timer_.Start(kLookMs, [this] { MakeOncePageDrawn(); });
    return;
  }
  host_.KeepSpareProcess();
  Make();
}

void ReadyPage::RefreshLater() {
  if (!tab_ || !host_.KeepsPageReady()) return;
  refresh_timer_.Start(kReadyAfterMs, [this] { Refresh(); });
}

void ReadyPage::Refresh() {
  if (!tab_ || !host_.KeepsPageReady()) return;
  const std::string url = host_.WritePage(url_);
  if (url.empty() || (url == url_ && host_.PageVersion(url) == page_)) return;
  if (url == url_ && Shows(*tab_, url) && host_.Update(*tab_)) {
    page_ = host_.PageVersion(url);
    PictureSoon();
    return;
  }
  // What it showed is gone: no picture rather than that of an older page.
  if (tab_->HasView()) tab_->Web().DropCover();
  host_.LoadParked(*tab_, url);
  url_ = url;
  page_ = host_.PageVersion(url);
  PictureSoon();
}

void ReadyPage::PictureSoon() {
  if (host_.ShownFromPicture()) picture_timer_.Start(kPictureAfterMs, [this] { TakePicture(); });
}

void ReadyPage::TakePicture() {
  if (!tab_ || !tab_->HasView()) return;
  platform::WebView& web = tab_->Web();
  if (tab_->State().IsLoading() || web.IsLoading() || !web.FinishedALoad()) return PictureSoon();
  web.TakeCover();
  if (host_.ShowsTheTime()) picture_timer_.Start(MsToNextPicture(), [this] { TakePicture(); });
}

void ReadyPage::Make() {
  if (!host_.KeepsPageReady() || tab_) return;
  const std::string url = host_.WritePage("");
  if (url.empty()) return;
  std::unique_ptr<BrowserTab> tab = host_.MakeParkedTab();
  if (!tab) return;
  tab->State().Retitle(host_.PageTitle());
  host_.LoadParked(*tab, url);
  platform::timeline::Note("ready page made");
  url_ = url;
  page_ = host_.PageVersion(url);
  tab_ = std::move(tab);
  PictureSoon();
}

std::unique_ptr<BrowserTab> ReadyPage::Take() {
  // Asked for while on its way: made now, in the process begun for it, and shown as one made
  // ahead is, rather than in a view of its own that starts a process and plays its entrance.
  if (!tab_ && (calm_.Pending() || make_timer_.Pending()) && host_.KeepsPageReady()) {
    make_timer_.Cancel();
    calm_.Cancel();
    host_.KeepSpareProcess();
    Make();
  }
  if (!tab_ || !host_.KeepsPageReady()) return nullptr;
  refresh_timer_.Cancel();
  // Written again as for any tab: one that changed since goes in a view of its own.
  const std::string url = host_.WritePage(url_);
  const bool loading = tab_->State().IsLoading() ||
                       (tab_->HasView() && (tab_->Web().IsLoading() || !tab_->Web().FinishedALoad()));
  bool current = !url.empty() && url == url_ && host_.PageVersion(url) == page_ && (loading || Shows(*tab_, url));
  // Only its data changed (a visit): the page takes it by a message, at once.
  if (!current && !url.empty() && url == url_ && !loading && Shows(*tab_, url) && host_.Update(*tab_)) {
    page_ = host_.PageVersion(url);
    current = true;
  }
  // Still loading an older writing (the history and favorites came in since): the newer one loads
  // in its view, whose process has started, sooner than a view of its own would.
  if (!current && !url.empty() && url == url_ && loading) {
    platform::timeline::Note("ready page loaded anew");
    host_.LoadParked(*tab_, url);
    page_ = host_.PageVersion(url);
    current = true;
  }
  if (!current) {
    Leave();
    return nullptr;
  }
  picture_timer_.Cancel();
  calm_.Cancel();  // made before the calm: its wait is over
  drawn_timer_.Cancel();
  host_.Unpark(*tab_);
  platform::timeline::Note("ready page taken");
  tab_->State().Retitle(host_.PageTitle());
  taken_ = tab_.get();
  return std::move(tab_);
}

bool ReadyPage::TakenIs(const BrowserTab* tab) {
  if (!tab || tab != taken_) return false;
  taken_ = nullptr;
  return true;
}

void ReadyPage::Leave() {
  picture_timer_.Cancel();
  if (!tab_) return;
  tab_.reset();
  host_.Dropped(url_);
}

void ReadyPage::Drop() {
  make_timer_.Cancel();
  drawn_timer_.Cancel();
  calm_.Cancel();
  refresh_timer_.Cancel();
  Leave();
}

void ReadyPage::Release() {
  if (tab_ || make_timer_.Pending() || calm_.Pending()) released_ = true;
  Drop();
}

void ReadyPage::Resume() {
  if (!released_) return;
  released_ = false;
  PrepareLater();
}

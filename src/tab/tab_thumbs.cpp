#include "tab/tab_thumbs.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "core/main_windows.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "tab/browser_tab.h"

namespace ThumbCapture {
namespace {

// Pictures the web view of the browser tab that holds the record, in whichever window it is.
class WebViewCamera : public Camera {
 public:
  bool Shown(TabState& tab) override {
    BrowserTab* browser = MainWindows::TabById(tab.Id);
    return browser && browser->HasView() && browser->Web().IsVisible();
  }
  bool Start(TabState& tab, std::function<void(std::optional<platform::Picture>)> done) override {
    BrowserTab* browser = MainWindows::TabById(tab.Id);
    if (!browser || !browser->HasView()) return false;
    browser->Web().Snapshot(kWidth, std::move(done));
    return true;
  }
};

std::unique_ptr<Camera> mCamera;
std::deque<TabState*> mQueue;
bool mBusy = false;
TabState* mCurrent = nullptr;
std::uint64_t mToken = 0;  // the number of the latest capture

// Who waits for which tab's capture to end.
std::vector<std::pair<const TabState*, std::function<void()>>> mWaiters;

Camera& TheCamera() {
  if (!mCamera) mCamera = std::make_unique<WebViewCamera>();
  return *mCamera;
}

void Next();

bool Waits(const TabState* tab) {
  return (mBusy && mCurrent == tab) || std::find(mQueue.begin(), mQueue.end(), tab) != mQueue.end();
}

// Those whose tab waits no more, told on a later turn: a waiter may ask for captures again.
void TellWaiters() {
  std::vector<std::function<void()>> ready;
  std::erase_if(mWaiters, [&](auto& waiter) {
    if (Waits(waiter.first)) return false;
    ready.push_back(std::move(waiter.second));
    return true;
  });
  for (auto& then : ready) platform::CallLater(0, std::move(then));
}

void GiveUp() {
  mBusy = false;
  mCurrent = nullptr;
}

void SnapDone(std::uint64_t token, std::optional<platform::Picture> picture) {
  if (!mBusy || token != mToken) return;  // given up, or its tab went: not ours any more
  TabState* tab = mCurrent;
  GiveUp();
  if (tab && picture) {
    std::string uri = ToDataURI(*picture);
    if (!uri.empty()) tab->KeepThumb(std::move(uri));
  }
  Next();
  TellWaiters();
}

void Watchdog(std::uint64_t token) {
  if (!mBusy || token != mToken) return;
  GiveUp();
  Next();
  TellWaiters();
}

void StartSnapshot(TabState& tab) {
  mCurrent = &tab;
  mBusy = true;
  const std::uint64_t token = ++mToken;
  const bool started =
      TheCamera().Start(tab, [token](std::optional<platform::Picture> p) { SnapDone(token, std::move(p)); });
  if (!started) {
    if (mBusy && token == mToken) GiveUp();
    TellWaiters();
    return;
  }
  platform::CallLater(kWatchdogMs, [token] { Watchdog(token); });
}

void Next() {
  while (!mBusy && !mQueue.empty()) {
    TabState* tab = mQueue.front();
    mQueue.pop_front();
    if (tab && !tab->IsLoading() && TheCamera().Shown(*tab)) StartSnapshot(*tab);
  }
}

}  // namespace

void Request(TabState* tab) {
  if (!tab) return;
  if (std::find(mQueue.begin(), mQueue.end(), tab) == mQueue.end()) mQueue.push_back(tab);
  Next();
  // A tab dropped from the queue (loading, hidden) waits no more.
  TellWaiters();
}

void WhenDone(const TabState* tab, std::function<void()> then) {
  if (!then) return;
  mWaiters.emplace_back(tab, std::move(then));
  TellWaiters();
}

void Forget(const TabState* tab) {
  if (!tab) return;
  mQueue.erase(std::remove(mQueue.begin(), mQueue.end(), tab), mQueue.end());
  const bool capturing = mBusy && mCurrent == tab;
  if (capturing) GiveUp();
  TellWaiters();
  if (!capturing) return;
  // Not now: the tab's window may be taking its other tabs down too.
  platform::CallLater(0, [] { Next(); });
}

void UseCamera(std::unique_ptr<Camera> camera) {
  mCamera = std::move(camera);
  mQueue.clear();
  mWaiters.clear();
  GiveUp();
  ++mToken;
}

bool Busy() { return mBusy; }
std::size_t Queued() { return mQueue.size(); }

std::string DataURIOfJPEG(std::string_view jpeg) {
  if (jpeg.empty() || jpeg.size() > kMaxJpegBytes) return "";
  return std::string(kPrefix) + platform::crypto::Base64Encode(jpeg);
}

std::string ToDataURI(const platform::Picture& picture) {
  return DataURIOfJPEG(picture.EncodeJPEG(kJpegQuality));
}

}  // namespace ThumbCapture

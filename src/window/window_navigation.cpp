#include "window/window_navigation.h"

#include <optional>
#include <utility>

void WindowNavigation::Defer(const std::string& url, bool guessed) {
  pending_ = {url, guessed};
  pending_timer_.Start(kDeferMs, [this] { host_.PendingDue(); });
}

WindowNavigation::Pending WindowNavigation::TakePending() { return std::exchange(pending_, Pending{}); }

void WindowNavigation::Watch(const void* tab, const std::string& url, std::int64_t begin_count) {
  watch_tab_ = tab;
  watch_url_ = url;
  watch_begin_ = begin_count;
  watch_timer_.Start(kWatchMs, [this] { CheckWatch(); });
}

void WindowNavigation::Unwatch(const void* tab) {
  if (watch_tab_ == tab) watch_tab_ = nullptr;
}

void WindowNavigation::CheckWatch() {
  if (host_.RaceClosing()) return;
  const void* tab = std::exchange(watch_tab_, nullptr);
  if (!tab) return;
  std::optional<WwwRace::TabState> state = host_.RaceTabState(tab);
  if (!state || !state->loading || state->begin_count != watch_begin_) return;
  host_.LoadStalled(tab, watch_url_);
}

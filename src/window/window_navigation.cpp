/*
 * Holds one address for a short delay, then tells the host, which collects it with TakePending.
 */
#include "window/window_navigation.h"

#include <utility>

void WindowNavigation::Defer(const std::string& url, bool guessed) {
  pending_ = {url, guessed};
  pending_timer_.Start(kDeferMs, [this] { host_.PendingDue(); });
}

WindowNavigation::Pending WindowNavigation::TakePending() { return std::exchange(pending_, Pending{}); }

#include "pages/calm_wait.h"

#include <utility>

namespace {

// Calm: less than a fifth of one core's time over each of two looks in a row.
// On a first start the compositor compiles its shaders well after the page has
// loaded, busy all the while, so a look at the load alone would come too soon.
constexpr int kLookMs = 100;
constexpr int kBusyMs = 20;
constexpr int kLooks = 2;

}  // namespace

CalmWait::CalmWait(std::function<bool()> busy, std::function<std::int64_t()> cpu_ms)
    : busy_(std::move(busy)), cpu_ms_(std::move(cpu_ms)) {}

void CalmWait::Start(std::function<void()> calm, int at_most_ms, std::function<void()> loaded) {
  calm_ = std::move(calm);
  if (loaded) loaded_ = std::move(loaded);
  at_most_ms_ = at_most_ms;
  if (timer_.Pending()) return;
  cpu_ = -1;
  looks_ = 0;
  waited_ms_ = 0;
  timer_.Start(kLookMs, [this] { Look(); });
}

void CalmWait::Cancel() {
  timer_.Cancel();
  calm_ = nullptr;
  loaded_ = nullptr;
}

void CalmWait::Look() {
  if (busy_()) {
    // Never calm meanwhile: not even read.
    cpu_ = -1;
    looks_ = 0;
  } else {
    if (std::function<void()> loaded = std::exchange(loaded_, nullptr)) loaded();
    const std::int64_t cpu = cpu_ms_();
    // A process that ended drops out of the reading: not taken for calm.
    const bool calm = cpu_ >= 0 && cpu >= cpu_ && cpu - cpu_ < kBusyMs;
    cpu_ = cpu;
    looks_ = calm ? looks_ + 1 : 0;
    waited_ms_ += kLookMs;
  }
  if (looks_ < kLooks && waited_ms_ < at_most_ms_) {
    timer_.Start(kLookMs, [this] { Look(); });
    return;
  }
  loaded_ = nullptr;
  if (std::function<void()> calm = std::exchange(calm_, nullptr)) calm();
}

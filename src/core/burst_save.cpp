/*
 * Defers a write behind one timer: Run, reached from the timer or from Flush, clears the pending
 * state before it calls the write.
 */
#include "core/burst_save.h"

#include <utility>

void BurstSave::Schedule(int delay_ms, std::function<void()> write) {
  // The first call's delay and callback win; those of later calls are discarded.
  if (pending_) return;
  pending_ = true;
  write_ = std::move(write);
  timer_ = platform::CallLater(delay_ms, [this] { Run(); });
}

void BurstSave::Flush() {
  if (!pending_) return;
  platform::CancelTimer(timer_);
  Run();
}

void BurstSave::Drop() {
  if (!pending_) return;
  platform::CancelTimer(timer_);
  pending_ = false;
  write_ = nullptr;
}

void BurstSave::Run() {
  pending_ = false;
  timer_ = 0;
  // Taken first: the write may schedule the next one.
  std::function<void()> write = std::move(write_);
  write_ = nullptr;
  if (write) write();
}

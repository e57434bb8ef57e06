/*
 * Pairs one timer with one accepted command, yet a timer runs whichever entry is then oldest.
 */
#include "pages/command_queue.h"

#include <utility>

#include "platform/loop.h"

CommandQueue::CommandQueue(Runner run) : run_(std::move(run)) {}

void CommandQueue::Push(std::string url, const void* origin) {
  if (entries_.size() >= kMaxQueued) return;
  entries_.push_back({std::move(url), origin});
  platform::CallLater(kDelayMs, [life = std::weak_ptr<CommandQueue*>(life_)] {
    // The queue may be destroyed before the timer fires; the weak pointer has then expired and
    // nothing runs.
    if (auto alive = life.lock()) (*alive)->RunOldest();
  });
}

void CommandQueue::Forget(const void* origin) {
  if (!origin) return;
  for (Entry& entry : entries_)
    if (entry.origin == origin) entry.origin = nullptr;
}

void CommandQueue::RunOldest() {
  // Timers outlive Clear, so one may find nothing left.
  if (entries_.empty()) return;
  // Taken out before the call, so the runner may push or clear meanwhile.
  const Entry entry = std::move(entries_.front());
  entries_.pop_front();
  run_(entry);
}

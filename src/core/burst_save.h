#pragma once
// The save of a store that changes in bursts: the first change of a burst
// schedules one write, a delay later; the rest of the burst joins it. Written
// at once when flushed (at quit), dropped with its owner.

#include <functional>

#include "platform/loop.h"

class BurstSave {
 public:
  // Schedules the write unless one is already scheduled.
  void Schedule(int delay_ms, std::function<void()> write);
  // Writes now when a write is scheduled.
  void Flush();
  // Forgets the scheduled write.
  void Drop();

 private:
  void Run();

  bool pending_ = false;
  std::function<void()> write_;
  platform::OneShotTimer timer_;
};

#pragma once
// The save of a store that changes in bursts: the first change of a burst
// schedules one write, a delay later; the rest of the burst joins it. Written
// at once when flushed (at quit), dropped with its owner.

#include <functional>

#include "platform/loop.h"

class BurstSave {
 public:
  BurstSave() = default;
  BurstSave(const BurstSave&) = delete;
  BurstSave& operator=(const BurstSave&) = delete;
  ~BurstSave() { Drop(); }

  // Schedules the write unless one is already scheduled.
  void Schedule(int delay_ms, std::function<void()> write);
  // Writes now when a write is scheduled.
  void Flush();
  // Forgets the scheduled write.
  void Drop();
  bool Pending() const { return pending_; }

 private:
  void Run();

  bool pending_ = false;
  std::function<void()> write_;
  // Touched only while pending: a store that outlives the scheduler (a
  // program-wide one at exit) never reaches it again.
  platform::TimerId timer_ = 0;
};

#pragma once
// A wait for the program and its web processes to be all but idle for a
// moment, so that work made ahead never competes with what the user waits
// for; at the latest a few seconds after it starts.

#include <cstdint>
#include <functional>

#include "platform/loop.h"

class CalmWait {
 public:
  // busy: whether a page is still on its way (never calm meanwhile, not even
  // read); cpu_ms: processor time used so far by the program and its web processes.
  CalmWait(std::function<bool()> busy, std::function<std::int64_t()> cpu_ms);
  // A page that never rests once loaded does not hold the work back for ever: at most this long.
  static constexpr int kAtMostMs = 5000;
  // Calls calm once calm, or once not busy for at_most_ms; asked again while
  // waiting, the same wait goes on with the new call. loaded, when given, is
  // called before, at the first look that finds nothing on its way any more.
  void Start(std::function<void()> calm, int at_most_ms = kAtMostMs, std::function<void()> loaded = nullptr);
  void Cancel();
  bool Pending() const { return timer_.Pending(); }

 private:
  void Look();

  std::function<bool()> busy_;
  std::function<std::int64_t()> cpu_ms_;
  std::function<void()> calm_;
  std::function<void()> loaded_;
  platform::OneShotTimer timer_;
  std::int64_t cpu_ = -1;  // the processor time at the last look, -1 before one
  int looks_ = 0;          // looks in a row that found it calm
  int waited_ms_ = 0;
  int at_most_ms_ = kAtMostMs;
};

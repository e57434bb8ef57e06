#pragma once
// Switches the scheduler to the virtual clock for the life of the object.

#include <chrono>

#include "platform/loop.h"

namespace testsupport {

class VirtualClock {
 public:
  explicit VirtualClock(double wall_seconds = 1.7e9) { platform::virtual_clock::Enable(wall_seconds); }
  ~VirtualClock() { platform::virtual_clock::Disable(); }
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  void Advance(int ms) { platform::virtual_clock::Advance(ms); }
  // Moves the clock by the real time since the last call, in 20 ms steps:
  // a wait that drives the program's timers while real work runs (a TLS
  // handshake, a fetch) never lets a watchdog judge work a loaded machine
  // is still doing.
  void CatchUp() {
    const auto now = std::chrono::steady_clock::now();
    if (now - caught_up_ < std::chrono::milliseconds(20)) return;
    caught_up_ = now;
    Advance(20);
  }
  void SetWall(double seconds) { platform::virtual_clock::SetWallSeconds(seconds); }
  double Wall() const { return platform::WallSeconds(); }
  std::int64_t Micros() const { return platform::MonotonicMicros(); }

 private:
  std::chrono::steady_clock::time_point caught_up_;
};

}  // namespace testsupport

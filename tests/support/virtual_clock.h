#pragma once
// Switches the scheduler to the virtual clock for the life of the object.

#include "platform/loop.h"

namespace testsupport {

class VirtualClock {
 public:
  explicit VirtualClock(double wall_seconds = 1.7e9) { platform::virtual_clock::Enable(wall_seconds); }
  ~VirtualClock() { platform::virtual_clock::Disable(); }
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  void Advance(int ms) { platform::virtual_clock::Advance(ms); }
  void SetWall(double seconds) { platform::virtual_clock::SetWallSeconds(seconds); }
  double Wall() const { return platform::WallSeconds(); }
  std::int64_t Micros() const { return platform::MonotonicMicros(); }
};

}  // namespace testsupport

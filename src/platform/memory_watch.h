#pragma once
// The system's warnings that memory runs low (GLib's memory monitor), for
// what the program keeps only to be quicker and can give back.

#include <functional>
#include <memory>

namespace platform {

// Calls low on the loop at each warning, for as long as it lives.
class LowMemoryWatch {
 public:
  explicit LowMemoryWatch(std::function<void()> low);
  ~LowMemoryWatch();
  LowMemoryWatch(const LowMemoryWatch&) = delete;
  LowMemoryWatch& operator=(const LowMemoryWatch&) = delete;

 private:
  std::shared_ptr<std::function<void()>> low_;
};

namespace testing {
// A warning, as the system sends one.
void WarnLowMemory();
}  // namespace testing

}  // namespace platform

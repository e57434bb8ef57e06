#pragma once
// How long a test waits on real time for a state before it gives up: a bound
// for a broken run, not a measure. A wait ends as soon as its state holds; the
// bound is generous so that a loaded machine (every core busy, the whole suite
// on two cores, or twice as many tests as cores, where a window can take a
// minute to show a switched tab) stays green.

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

inline constexpr int kWaitMs = 180000;

// Waits for something that happens outside the event loop (another process
// writes a file, starts or ends), looking every 20 ms; false after kWaitMs.
inline bool PollUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace testsupport

#include "platform/let_go.h"

#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

std::mutex watch_lock;
std::function<void()> hand_back_watch;

}  // namespace

void HandBackFreed() {
  // Setting the fast blocks' bound, here to glibc's own default, first merges
  // the loop's pool's freed blocks under its lock: only what one slice freed.
  // (malloc_trim would also walk every free block of every pool each time.)
  mallopt(M_MXFAST, 64 * sizeof(std::size_t) / 4);
  // Then the lock is left free a while: a loop waiting on it takes it.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::function<void()> watch;
  {
    std::lock_guard<std::mutex> hold(watch_lock);
    watch = hand_back_watch;
  }
  if (watch) watch();
}

namespace testing {

void OnHandBack(std::function<void()> watch) {
  std::lock_guard<std::mutex> hold(watch_lock);
  hand_back_watch = std::move(watch);
}

}  // namespace testing

}  // namespace platform

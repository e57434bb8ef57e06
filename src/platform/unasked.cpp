/*
 * Holds work back until no key has been pressed for kTypingPauseMs, either by running a nested
 * main loop or through a chain of timers. Both compute the time left from the last key press and
 * ask again once it has passed, since keys pressed meanwhile extend the wait.
 */
#include "platform/unasked.h"

#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/guard.h"
#include "platform/loop.h"
#include "platform/window.h"

namespace platform::unasked {
namespace {

std::function<void()>& WaitHook() {
  static std::function<void()> hook;
  return hook;
}

std::int64_t MsSinceLastKey() {
  const std::int64_t last = LastKeyPressMicros();
  return last == 0 ? kTypingPauseMs : (MonotonicMicros() - last) / 1000;
}

}  // namespace

bool Typing() { return MsSinceLastKey() < kTypingPauseMs; }

void WaitForTypingPause() {
  bool hooked = false;
  while (Typing()) {
    bool due = false;
    // With the last key 300 ms ago this waits 1000 - 300 = 700 ms; the minimum of 1 covers a pause
    // that ends between the check and this line.
    const int left = int(std::max<std::int64_t>(1, kTypingPauseMs - MsSinceLastKey()));
    const TimerId timer = CallLater(left, [&due] { due = true; });
    // The hook runs once per wait, even when more typing sends the loop round again.
    if (!hooked && WaitHook()) {
      hooked = true;
      Guard("unasked wait hook", [] { WaitHook()(); });
    }
    while (!due) g_main_context_iteration(nullptr, TRUE);
    CancelTimer(timer);
  }
}

namespace {

void RunAfterPause(std::function<void()> then) {
  if (!Typing()) {
    Guard("unasked after pause", then);
    return;
  }
  const int left = int(std::max<std::int64_t>(1, kTypingPauseMs - MsSinceLastKey()));
  CallLater(left, [then = std::move(then)] { RunAfterPause(then); });
}

}  // namespace

void AfterTypingPause(std::function<void()> then) {
  if (Typing() && WaitHook()) Guard("unasked wait hook", [] { WaitHook()(); });
  RunAfterPause(std::move(then));
}

Window* ParentFor(Window* given, const Window* self) {
  // A given window that is closed or is self counts as none.
  if (given && given != self && !given->IsClosed()) return given;
  for (Window* window : WindowsFrontToBack())
    if (window != self && !window->IsClosed() && window->IsVisible()) return window;
  return nullptr;
}

namespace testing {
void SetWaitHook(std::function<void()> hook) { WaitHook() = std::move(hook); }
}  // namespace testing

}  // namespace platform::unasked

#pragma once
// The engine's first settings object brings up its GL display on the interface
// thread, and most of that is the system's EGL loading the graphics driver
// (the driver file, its compiler libraries, their constructors). The preload
// brings the same EGL up on a worker, on an X connection of its own, while the
// toolkit starts: EGL picks the driver as it will for the engine, nothing is
// guessed, and the objects it loaded are kept in memory once its own display
// is gone. The engine's set-up then finds them loaded.

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform::driver_preload {

// What one preload did.
struct Outcome {
  bool display_up = false;        // EGL came up on the worker's own X display
  std::vector<std::string> kept;  // the objects mapped meanwhile, each held loaded
  std::thread::id thread;         // the thread that brought it up
};

// Starts the preload, once per process; nothing after the first call. Once the
// environment is final: the worker reads it (Application starts it, once registered).
void Start();

// Runs fn on the loop, in a turn of its own, once the preload has ended, or
// bound_ms after this call when it has not by then (a display that does not
// answer); in the next turn when none was started or it ended already.
void WhenEnded(int bound_ms, std::function<void()> fn);

// Waits, at most bound_ms, for a running preload's end: a process must not end
// under the worker while it loads. True when none runs any more.
bool WaitForEnd(int bound_ms);

// The preload's outcome once it has ended; an empty one before, or when none ran.
Outcome Result();

namespace testing {
// Starts a preload whose worker runs work in place of bringing EGL up.
void StartWith(std::function<Outcome()> work);
// Forgets an ended preload, as at the start of the process.
void Forget();
}  // namespace testing

}  // namespace platform::driver_preload

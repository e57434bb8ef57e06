#pragma once
// Timers and clocks. Every timer of the program goes through one scheduler:
// the GLib main loop when running, or a virtual clock that tests advance by hand.

#include <cstdint>
#include <functional>

namespace platform {

using TimerId = std::uint64_t;  // 0 is never a live timer

// One-shot timer after delay_ms (0 runs on the next turn of the loop).
TimerId CallLater(int delay_ms, std::function<void()> fn);
// Runs fn once the loop has nothing more urgent (drawing and input included); with the
// virtual clock, at the next Advance.
TimerId CallWhenIdle(std::function<void()> fn);
// Repeating timer every period_ms until cancelled.
TimerId CallEvery(int period_ms, std::function<void()> fn);
// Cancels a pending timer; false when it already ran or never existed.
bool CancelTimer(TimerId id);
bool TimerPending(TimerId id);

// Monotonic clock in microseconds, for durations between events.
std::int64_t MonotonicMicros();
// Wall clock: seconds since 1970 as a double.
double WallSeconds();
// Calls fn each time the wall clock jumps against the monotonic one: set by
// hand or by the network's time, or on waking from sleep (the wall clock ran on
// while the monotonic one stood still). Nothing runs between two jumps. One
// watcher for the run: a second call replaces the function.
void WatchWallClockJumps(std::function<void()> fn);

// A one-shot timer owned by an object: re-arming replaces the pending run,
// and destruction cancels it, so a callback never outlives its owner.
class OneShotTimer {
 public:
  OneShotTimer() = default;
  ~OneShotTimer() { Cancel(); }
  OneShotTimer(const OneShotTimer&) = delete;
  OneShotTimer& operator=(const OneShotTimer&) = delete;

  void Start(int delay_ms, std::function<void()> fn);
  void Cancel();
  bool Pending() const;

 private:
  TimerId id_ = 0;
};

// A repeating timer owned by an object, stopped on destruction.
class RepeatingTimer {
 public:
  RepeatingTimer() = default;
  ~RepeatingTimer() { Stop(); }
  RepeatingTimer(const RepeatingTimer&) = delete;
  RepeatingTimer& operator=(const RepeatingTimer&) = delete;

  void Start(int period_ms, std::function<void()> fn);
  void Stop();
  bool Running() const;

 private:
  TimerId id_ = 0;
};

// Turns the real main loop until done() holds or timeout_ms of real time
// pass; true when done() held. For tests and for the few modal waits.
bool RunLoopUntil(const std::function<bool()>& done, int timeout_ms);
// Runs whatever the main loop has ready now, without waiting.
void DrainPendingEvents();

// The virtual clock: while on, timers wait for Advance, not for real time,
// and both clocks read virtual time.
namespace virtual_clock {
void Enable(double wall_seconds_at_start = 1.7e9);
void Disable();  // drops pending virtual timers
bool Enabled();
// Moves time forward, running every timer that falls due, in order of due
// time (then of arming); timers armed by callbacks run too when they fall due.
void Advance(int ms);
// Sets the virtual wall clock without moving the monotonic one (a jump, as
// after the machine slept); the watcher of WatchWallClockJumps is told.
void SetWallSeconds(double seconds);
std::size_t PendingCount();
}  // namespace virtual_clock

}  // namespace platform

#include "platform/loop.h"

#include <errno.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/guard.h"

namespace platform {
namespace {

TimerId NextId() {
  static TimerId next = 0;
  return ++next;
}

// ---- real scheduler on the GLib main loop ----

struct RealTimer {
  TimerId id;
  bool repeat;
  std::function<void()> fn;
};

std::unordered_map<TimerId, guint>& RealSources() {
  static std::unordered_map<TimerId, guint> m;
  return m;
}

gboolean RealFire(gpointer data) {
  auto* t = static_cast<RealTimer*>(data);
  TimerId id = t->id;
  bool repeat = t->repeat;
  if (!repeat) RealSources().erase(id);
  // Keep the function alive even if the callback cancels its own timer.
  auto fn = t->fn;
  Guard("timer", fn);
  if (!repeat) return G_SOURCE_REMOVE;
  return RealSources().count(id) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void RealDestroy(gpointer data) { delete static_cast<RealTimer*>(data); }

TimerId RealArm(int ms, bool repeat, std::function<void()> fn, int priority = G_PRIORITY_DEFAULT) {
  TimerId id = NextId();
  auto* t = new RealTimer{id, repeat, std::move(fn)};
  guint source = g_timeout_add_full(priority, static_cast<guint>(ms < 0 ? 0 : ms), RealFire, t, RealDestroy);
  RealSources()[id] = source;
  return id;
}

// ---- virtual scheduler ----

struct VirtualTimer {
  std::int64_t period_us;  // 0 for one-shot
  std::function<void()> fn;
};

struct VirtualState {
  bool on = false;
  std::int64_t now_us = 0;
  double wall_base = 0;  // wall seconds at now_us == 0
  std::uint64_t seq = 0;
  // (due, arming order) -> id; id -> timer and its key
  std::map<std::pair<std::int64_t, std::uint64_t>, TimerId> queue;
  std::unordered_map<TimerId, std::pair<VirtualTimer, std::pair<std::int64_t, std::uint64_t>>> timers;
};

VirtualState& V() {
  static VirtualState v;
  return v;
}

void VirtualQueue(TimerId id, std::int64_t due, VirtualTimer timer) {
  auto& v = V();
  auto key = std::make_pair(due, ++v.seq);
  v.queue[key] = id;
  v.timers[id] = {std::move(timer), key};
}

TimerId VirtualArm(int ms, bool repeat, std::function<void()> fn) {
  TimerId id = NextId();
  std::int64_t delay = static_cast<std::int64_t>(ms < 0 ? 0 : ms) * 1000;
  // A repeating timer of period 0 would spin forever inside Advance.
  std::int64_t period = repeat ? (delay > 0 ? delay : 1000) : 0;
  VirtualQueue(id, V().now_us + delay, {period, std::move(fn)});
  return id;
}

TimerId Arm(int ms, bool repeat, std::function<void()> fn) {
  return V().on ? VirtualArm(ms, repeat, std::move(fn)) : RealArm(ms, repeat, std::move(fn));
}

// ---- jumps of the wall clock ----

std::function<void()>& JumpWatcher() {
  static std::function<void()> fn;
  return fn;
}

void TellJump() {
  if (JumpWatcher()) Guard("wall clock jumped", JumpWatcher());
}

// A wall-clock timer due at the end of time that the kernel cancels whenever
// the wall clock is set, and on waking from sleep: its descriptor becomes
// readable then, and is armed again for the next jump.
bool ArmJumpTimer(int fd) {
  itimerspec spec{};
  spec.it_value.tv_sec = std::numeric_limits<time_t>::max();
  return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
}

void StartJumpTimer() {
  const int fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd < 0) return;
  if (!ArmJumpTimer(fd)) {
    close(fd);
    return;
  }
  g_unix_fd_add(
      fd, G_IO_IN,
      [](gint fd, GIOCondition, gpointer) -> gboolean {
        std::uint64_t expiries = 0;
        const ssize_t got = read(fd, &expiries, sizeof expiries);
        const bool jumped = got < 0 && errno == ECANCELED;
        if (!ArmJumpTimer(fd)) {
          close(fd);
          return G_SOURCE_REMOVE;
        }
        if (jumped) TellJump();
        return G_SOURCE_CONTINUE;
      },
      nullptr);
}

}  // namespace

void WatchWallClockJumps(std::function<void()> fn) {
  static bool started = false;
  JumpWatcher() = std::move(fn);
  if (started) return;
  started = true;
  StartJumpTimer();
}

TimerId CallLater(int delay_ms, std::function<void()> fn) { return Arm(delay_ms, false, std::move(fn)); }

TimerId CallWhenIdle(std::function<void()> fn) {
  return V().on ? VirtualArm(0, false, std::move(fn)) : RealArm(0, false, std::move(fn), G_PRIORITY_LOW);
}

TimerId CallEvery(int period_ms, std::function<void()> fn) { return Arm(period_ms, true, std::move(fn)); }

bool CancelTimer(TimerId id) {
  if (id == 0) return false;
  auto& v = V();
  if (auto it = v.timers.find(id); it != v.timers.end()) {
    v.queue.erase(it->second.second);
    v.timers.erase(it);
    return true;
  }
  auto& real = RealSources();
  if (auto it = real.find(id); it != real.end()) {
    guint source = it->second;
    real.erase(it);
    // A repeating timer that cancels itself from its own callback is removed
    // by its G_SOURCE_REMOVE; removing it here as well is harmless.
    if (GSource* s = g_main_context_find_source_by_id(nullptr, source)) g_source_destroy(s);
    return true;
  }
  return false;
}

bool TimerPending(TimerId id) { return id != 0 && (V().timers.count(id) || RealSources().count(id)); }

std::int64_t MonotonicMicros() { return V().on ? V().now_us : g_get_monotonic_time(); }

double WallSeconds() {
  if (V().on) return V().wall_base + static_cast<double>(V().now_us) / 1e6;
  return static_cast<double>(g_get_real_time()) / 1e6;
}

void OneShotTimer::Start(int delay_ms, std::function<void()> fn) {
  Cancel();
  id_ = CallLater(delay_ms, std::move(fn));
}

void OneShotTimer::Cancel() {
  CancelTimer(id_);
  id_ = 0;
}

bool OneShotTimer::Pending() const { return TimerPending(id_); }

void RepeatingTimer::Start(int period_ms, std::function<void()> fn) {
  Stop();
  id_ = CallEvery(period_ms, std::move(fn));
}

void RepeatingTimer::Stop() {
  CancelTimer(id_);
  id_ = 0;
}

bool RepeatingTimer::Running() const { return TimerPending(id_); }

bool RunLoopUntil(const std::function<bool()>& done, int timeout_ms) {
  const std::int64_t deadline = g_get_monotonic_time() + static_cast<std::int64_t>(timeout_ms) * 1000;
  GMainContext* ctx = g_main_context_default();
  // A steady tick wakes the loop so that states that change without an event
  // here (what the X server shows, another process's work) are seen at once,
  // not only when the next event happens to come. It runs below the redraw,
  // which it must never delay.
  guint tick = g_timeout_add_full(G_PRIORITY_LOW, 20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; },
                                  nullptr, nullptr);
  bool ok = false;
  while (true) {
    const std::int64_t checked = g_get_monotonic_time();
    if (done()) {
      ok = true;
      break;
    }
    const std::int64_t now = g_get_monotonic_time();
    if (now >= deadline) break;
    // The loop turns for at least as long as the check took. A slow check (a
    // read of the screen, on a busy machine) made between every two turns
    // finds events ready at each turn, and the redraw, which runs only when
    // nothing more urgent is ready, would never come.
    const std::int64_t until = std::min(deadline, now + (now - checked));
    do {
      g_main_context_iteration(ctx, TRUE);
    } while (g_get_monotonic_time() < until);
  }
  g_source_remove(tick);
  return ok;
}

void DrainPendingEvents() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

namespace virtual_clock {

void Enable(double wall_seconds_at_start) {
  auto& v = V();
  v.on = true;
  v.now_us = 0;
  v.wall_base = wall_seconds_at_start;
  v.queue.clear();
  v.timers.clear();
}

void Disable() {
  auto& v = V();
  v.on = false;
  v.queue.clear();
  v.timers.clear();
}

bool Enabled() { return V().on; }

void Advance(int ms) {
  auto& v = V();
  std::int64_t target = v.now_us + static_cast<std::int64_t>(ms) * 1000;
  while (!v.queue.empty() && v.queue.begin()->first.first <= target) {
    auto qit = v.queue.begin();
    TimerId id = qit->second;
    std::int64_t due = qit->first.first;
    v.queue.erase(qit);
    auto tit = v.timers.find(id);
    VirtualTimer timer = std::move(tit->second.first);
    v.timers.erase(tit);
    // A timer may run a modal wait whose own Advance moved the clock further:
    // time never goes back.
    v.now_us = std::max(v.now_us, due);
    std::function<void()> fn = timer.fn;
    if (timer.period_us > 0) VirtualQueue(id, due + timer.period_us, std::move(timer));
    Guard("timer", fn);
  }
  v.now_us = std::max(v.now_us, target);
}

void SetWallSeconds(double seconds) {
  auto& v = V();
  v.wall_base = seconds - static_cast<double>(v.now_us) / 1e6;
  TellJump();
}

std::size_t PendingCount() { return V().timers.size(); }

}  // namespace virtual_clock
}  // namespace platform

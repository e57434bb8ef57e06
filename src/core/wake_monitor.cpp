#include "core/wake_monitor.h"

#include "core/main_windows.h"
#include "platform/loop.h"

namespace WakeMonitor {
namespace {

constexpr double kGapSeconds = 12.0;
constexpr int kRecoverDelaysMs[] = {3000, 10000, 25000};

bool mRunning = false;
double mOffset = 0;  // wall seconds less monotonic seconds, at the last look

double Offset() { return platform::WallSeconds() - static_cast<double>(platform::MonotonicMicros()) / 1e6; }

}  // namespace

void Start() {
  if (mRunning) return;
  mRunning = true;
  mOffset = Offset();
  platform::WatchWallClockJumps(Jumped);
}

void Jumped() {
  const double offset = Offset();
  if (offset - mOffset > kGapSeconds) {
    for (int delay : kRecoverDelaysMs) platform::CallLater(delay, Recover);
  }
  mOffset = offset;
}

void Recover() {
  // The list is read anew at each step: a window may close during another's recovery.
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* w = MainWindows::At(i)) w->RecoverAfterWake();
}

}  // namespace WakeMonitor

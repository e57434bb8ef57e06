#include "core/wake_monitor.h"

#include "core/main_windows.h"
#include "platform/loop.h"

namespace WakeMonitor {
namespace {

constexpr int kTickMs = 3000;
constexpr double kGapSeconds = 12.0;
constexpr int kRecoverDelaysMs[] = {3000, 10000, 25000};

bool mRunning = false;
double mLast = 0;

}  // namespace

void Start() {
  if (mRunning) return;
  mRunning = true;
  mLast = platform::WallSeconds();
  platform::CallLater(kTickMs, Tick);
}

void Tick() {
  double now = platform::WallSeconds();
  if (now - mLast > kGapSeconds) {
    for (int delay : kRecoverDelaysMs) platform::CallLater(delay, Recover);
  }
  mLast = now;
  // Re-armed one-shot, not a repeating timer: a late tick never runs twice to catch up.
  platform::CallLater(kTickMs, Tick);
}

void Recover() {
  // The list is read anew at each step: a window may close during another's recovery.
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* w = MainWindows::At(i)) w->RecoverAfterWake();
}

}  // namespace WakeMonitor

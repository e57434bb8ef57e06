#include "core/wake_monitor.h"

#include <gtest/gtest.h>

#include "support/stand_in_window.h"
#include "support/virtual_clock.h"

namespace {

using testsupport::StandInWindow;
using testsupport::VirtualClock;

int Recoveries(const StandInWindow& w) {
  int n = 0;
  for (size_t pos = 0; (pos = w.calls.find("recover", pos)) != std::string::npos; pos += 7) ++n;
  return n;
}

// Moves both clocks as a machine that slept for `seconds` would: wall time
// jumps, then the pending tick runs on waking.
void Sleep(VirtualClock& clock, double seconds) { clock.SetWall(clock.Wall() + seconds); }

TEST(WakeMonitorTest, GapsOverTwelveSecondsScheduleThreeRecoveriesForEveryWindow) {
  VirtualClock clock(1000.0);
  StandInWindow a, b;
  WakeMonitor::Start();
  WakeMonitor::Start();  // no second chain
  clock.Advance(9000);   // three ordinary ticks
  EXPECT_EQ(a.calls, "");
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 1u);

  struct Case {
    double slept;  // extra wall seconds before the next tick
    int recoveries;
  } cases[] = {
      {60.0, 3},  // a sleep of a minute
      {9.0, 0},   // 3 s tick + 9 s = exactly 12 s: no wake
      {9.5, 3},   // 12.5 s
      {-3600, 0}, // clock set backwards
      {3600, 3},  // clock set forwards an hour
  };
  for (const auto& c : cases) {
    a.calls.clear();
    b.calls.clear();
    Sleep(clock, c.slept);
    clock.Advance(3000);   // the tick that notices
    clock.Advance(2999);
    EXPECT_EQ(Recoveries(a), 0) << c.slept;  // the first recovery waits 3 s
    clock.Advance(30001);  // 3, 10 and 25 s later; ends on a tick, which saw no gap
    EXPECT_EQ(Recoveries(a), c.recoveries) << c.slept;
    EXPECT_EQ(Recoveries(b), c.recoveries) << c.slept;
  }
}

TEST(WakeMonitorTest, TwoWakesTwentySecondsApartGiveSixRecoveries) {
  VirtualClock clock(1000.0);
  StandInWindow w;
  WakeMonitor::Start();
  clock.Advance(3000);
  Sleep(clock, 30);
  clock.Advance(3000);  // first wake noticed
  clock.Advance(17000);
  Sleep(clock, 30);
  clock.Advance(3000);  // second wake, 20 s after the first
  clock.Advance(30000);
  EXPECT_EQ(Recoveries(w), 6);
}

TEST(WakeMonitorTest, RecoveriesReachOnlyTheWindowsStillOpen) {
  VirtualClock clock(1000.0);
  auto gone = std::make_unique<StandInWindow>();
  StandInWindow stays;
  WakeMonitor::Start();
  Sleep(clock, 15);      // also what a loop held up for 15 s looks like
  clock.Advance(3000);   // the late tick notices
  gone.reset();          // closed before the recoveries run
  clock.Advance(30000);
  EXPECT_EQ(Recoveries(stays), 3);
}

}  // namespace

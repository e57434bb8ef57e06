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

// Moves the wall clock as a machine that slept for `seconds` would: the wall
// clock jumps, the monotonic one stands still.
void Sleep(VirtualClock& clock, double seconds) { clock.SetWall(clock.Wall() + seconds); }

TEST(WakeMonitorTest, JumpsOverTwelveSecondsScheduleThreeRecoveriesForEveryWindow) {
  VirtualClock clock(1000.0);
  StandInWindow a, b;
  WakeMonitor::Start();
  WakeMonitor::Start();  // no second watch
  clock.Advance(60000);  // at rest nothing is due: no tick wakes the program
  EXPECT_EQ(a.calls, "");
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 0u);

  struct Case {
    double slept;  // how far the wall clock jumps ahead
    int recoveries;
  } cases[] = {
      {60.0, 3},   // a sleep of a minute
      {12.0, 0},   // exactly 12 s: no wake
      {12.5, 3},
      {-3600, 0},  // clock set backwards
      {3600, 3},   // clock set forwards an hour
  };
  for (const auto& c : cases) {
    a.calls.clear();
    b.calls.clear();
    clock.Advance(5000);  // time that passes awake is no jump
    Sleep(clock, c.slept);
    clock.Advance(2999);
    EXPECT_EQ(Recoveries(a), 0) << c.slept;  // the first recovery waits 3 s
    clock.Advance(22001);                     // 3, 10 and 25 s later
    EXPECT_EQ(Recoveries(a), c.recoveries) << c.slept;
    EXPECT_EQ(Recoveries(b), c.recoveries) << c.slept;
    EXPECT_EQ(platform::virtual_clock::PendingCount(), 0u) << c.slept;
  }
}

TEST(WakeMonitorTest, TwoWakesTwentySecondsApartGiveSixRecoveries) {
  VirtualClock clock(1000.0);
  StandInWindow w;
  WakeMonitor::Start();
  clock.Advance(3000);
  Sleep(clock, 30);
  clock.Advance(20000);
  Sleep(clock, 30);  // the second wake, 20 s after the first
  clock.Advance(30000);
  EXPECT_EQ(Recoveries(w), 6);
}

TEST(WakeMonitorTest, RecoveriesReachOnlyTheWindowsStillOpen) {
  VirtualClock clock(1000.0);
  auto gone = std::make_unique<StandInWindow>();
  StandInWindow stays;
  WakeMonitor::Start();
  Sleep(clock, 15);
  gone.reset();  // closed before the recoveries run
  clock.Advance(30000);
  EXPECT_EQ(Recoveries(stays), 3);
}

}  // namespace

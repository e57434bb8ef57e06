/*
 * Checks timers and clocks, mostly on a virtual clock that moves only when Advance is called, so
 * due times can be tested to the millisecond without waiting. While a VirtualClock exists,
 * CallLater and the timer classes run on it, and callbacks run inside Advance. The last test uses
 * the real main loop and therefore leaves wide margins.
 */
#include "platform/loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/guard.h"
#include "support/virtual_clock.h"
#include "support/waits.h"

namespace {

using testsupport::VirtualClock;

TEST(VirtualClockTest, RunsTimersInDueOrderThenArmingOrder) {
  VirtualClock clock;
  std::vector<std::string> ran;
  platform::CallLater(300, [&] { ran.push_back("c300"); });
  platform::CallLater(100, [&] { ran.push_back("a100"); });
  platform::CallLater(100, [&] { ran.push_back("b100"); });
  platform::CallLater(0, [&] { ran.push_back("now"); });
  // At 99 ms only the zero-delay timer has run; even that one waits for Advance and does not run
  // inside CallLater.
  clock.Advance(99);
  EXPECT_EQ(ran, std::vector<std::string>{"now"});
  clock.Advance(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "a100", "b100"}));
  clock.Advance(1000);
  EXPECT_EQ(ran.back(), "c300");
  // 99, 1 and 1000 ms add up to 1100 ms, given here in microseconds.
  EXPECT_EQ(clock.Micros(), 1100 * 1000);
}

TEST(VirtualClockTest, TimersArmedByCallbacksRunWhenTheyFallDueWithinOneAdvance) {
  VirtualClock clock;
  std::vector<std::int64_t> at;
  platform::CallLater(10, [&] {
    at.push_back(platform::MonotonicMicros());
    platform::CallLater(20, [&] { at.push_back(platform::MonotonicMicros()); });
    platform::CallLater(500, [&] { at.push_back(-1); });
  });
  clock.Advance(100);
  // A callback sees the time it was due, not the end of the advance: 10 ms, then 10 + 20 = 30 ms.
  // The timer for 510 ms lies beyond the 100 and stays pending.
  EXPECT_EQ(at, (std::vector<std::int64_t>{10000, 30000}));
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 1u);
}

TEST(VirtualClockTest, CancelAndRearm) {
  VirtualClock clock;
  int fired = 0;
  platform::TimerId id = platform::CallLater(50, [&] { ++fired; });
  EXPECT_TRUE(platform::TimerPending(id));
  EXPECT_TRUE(platform::CancelTimer(id));
  // False tells the caller that there was nothing left to cancel.
  EXPECT_FALSE(platform::CancelTimer(id));
  clock.Advance(100);
  EXPECT_EQ(fired, 0);

  // Re-arming an owned timer replaces the pending run: only the last one fires.
  platform::OneShotTimer timer;
  std::vector<int> which;
  timer.Start(100, [&] { which.push_back(1); });
  clock.Advance(60);
  timer.Start(100, [&] { which.push_back(2); });
  // Now at 120 ms, past the first run's 100 but short of the second's 60 + 100 = 160. Another 40
  // ms reach it exactly.
  clock.Advance(60);
  EXPECT_TRUE(which.empty());
  EXPECT_TRUE(timer.Pending());
  clock.Advance(40);
  EXPECT_EQ(which, std::vector<int>{2});
  EXPECT_FALSE(timer.Pending());

  {
    // Leaving the scope destroys the timer, and its pending run must go with it, as the callback
    // may refer to things that are gone.
    platform::OneShotTimer dropped;
    dropped.Start(10, [&] { which.push_back(3); });
  }
  clock.Advance(50);
  EXPECT_EQ(which, std::vector<int>{2});
}

TEST(VirtualClockTest, RepeatingTimerRunsEachPeriodUntilStoppedEvenFromInside) {
  VirtualClock clock;
  int ticks = 0;
  platform::RepeatingTimer timer;
  timer.Start(1000, [&] {
    // Stops the timer from within its own callback, which must neither break the running call nor
    // arm another.
    if (++ticks == 3) timer.Stop();
  });
  // 2500 ms hold the ticks at 1000 and 2000; the third falls at 3000, and the long advance after
  // it adds none.
  clock.Advance(2500);
  EXPECT_EQ(ticks, 2);
  clock.Advance(10000);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(timer.Running());
}

TEST(VirtualClockTest, WallClockFollowsAndCanJump) {
  // The argument is the wall time in seconds at the start, while the monotonic count begins at
  // zero.
  VirtualClock clock(1000.0);
  clock.Advance(1500);
  EXPECT_DOUBLE_EQ(clock.Wall(), 1001.5);
  clock.SetWall(5000.0);  // the machine slept: wall time jumps, monotonic does not
  EXPECT_DOUBLE_EQ(clock.Wall(), 5000.0);
  EXPECT_EQ(clock.Micros(), 1500 * 1000);
  clock.Advance(500);
  EXPECT_DOUBLE_EQ(clock.Wall(), 5000.5);
}

TEST(VirtualClockTest, AThrowingTimerIsReportedAndLaterTimersStillRun) {
  VirtualClock clock;
  std::vector<platform::CaughtError> errors;
  // The hook writes to a local, so it is taken out again before the test ends.
  platform::SetErrorHook([&](const platform::CaughtError& e) { errors.push_back(e); });
  bool later = false;
  platform::CallLater(10, [] { throw std::runtime_error("boom"); });
  platform::CallLater(20, [&] { later = true; });
  clock.Advance(30);
  platform::SetErrorHook(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // The readable type name is expected, not the mangled one that typeid gives with GCC and Clang.
  EXPECT_EQ(errors[0].type, "std::runtime_error");
  EXPECT_EQ(errors[0].message, "boom");
  EXPECT_TRUE(later);
}

TEST(RealLoopTest, TimersFireOnTheMainLoopAndCancelWorks) {
  // Order is the virtual clock's test: a busy machine may find both due at once.
  std::vector<int> order;
  platform::CallLater(5, [&] { order.push_back(1); });
  platform::CallLater(30, [&] { order.push_back(2); });
  platform::TimerId cancelled = platform::CallLater(10, [&] { order.push_back(99); });
  platform::CancelTimer(cancelled);
  int ticks = 0;
  platform::RepeatingTimer repeat;
  repeat.Start(5, [&] {
    if (++ticks == 4) repeat.Stop();
  });
  ASSERT_TRUE(
      platform::RunLoopUntil([&] { return order.size() == 2 && !repeat.Running(); }, testsupport::kWaitMs));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(ticks, 4);
  double wall = platform::WallSeconds();
  // In seconds since 1970, 1.6e9 falls in September 2020; a clock counting from boot or in another
  // unit too small would fail.
  EXPECT_GT(wall, 1.6e9);
}

}  // namespace

// The veil of a private window in time, on the virtual clock: no display.
#include "window/private_veil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/virtual_clock.h"

namespace {

class VeilPlayerTest : public ::testing::Test {
 protected:
  VeilPlayer::Hooks Recording() {
    return {.closing = [this] { return closed; },
            .cover = [this] { events.push_back("cover"); },
            .repaint = [this] { ++repaints; },
            .uncover = [this] { events.push_back("uncover"); },
            .close = [this] { events.push_back("close"); }};
  }
  // Advances 1 ms at a time until the veil stops; the time it stopped at.
  int RunToEnd(int limit_ms = 5000) {
    int waited = 0;
    while (player.PVRunning && waited < limit_ms) {
      clock.Advance(1);
      ++waited;
    }
    return waited;
  }

  testsupport::VirtualClock clock;
  bool closed = false;
  std::vector<std::string> events;
  int repaints = 0;
  VeilPlayer player{Recording()};
};

TEST_F(VeilPlayerTest, EachModeLastsItsLengthInStepsOf16MsAndOnlyTheClosingVeilClosesTheWindow) {
  struct Case {
    const char* mode;
    int ends_at_ms;  // the first step at or after the veil's length
    int frames;      // repaints: one at the start and one per step before the last
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"on", 1712, 1 + 106, {"cover", "uncover"}},           // 1.7 s
      {"off", 1360, 1 + 84, {"cover", "uncover", "close"}},  // 1.35 s
      {"OFF", 1360, 1 + 84, {"cover", "uncover", "close"}},
      {"autre", 1712, 1 + 106, {"cover", "uncover"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    events.clear();
    repaints = 0;
    player.Start(c.mode);
    EXPECT_TRUE(player.PVRunning);
    EXPECT_EQ(player.PVMode, c.mode);
    EXPECT_EQ(player.PVProgress, 0);
    EXPECT_EQ(repaints, 1);  // asked at the start, painted later

    clock.Advance(15);
    EXPECT_EQ(player.PVProgress, 0) << "the first step comes 16 ms after the start";
    clock.Advance(1);
    const double length = static_cast<double>(VeilPlayer::LengthMicros(c.mode));
    EXPECT_DOUBLE_EQ(player.PVProgress, 16000 / length);

    EXPECT_EQ(16 + RunToEnd(), c.ends_at_ms);
    EXPECT_GE(player.PVProgress, 1);
    EXPECT_FALSE(player.StepPending());
    EXPECT_EQ(repaints, c.frames);
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(VeilPlayerTest, TheProgressFollowsTheClockNotTheCountOfSteps) {
  player.Start("on");
  clock.Advance(160);
  EXPECT_DOUBLE_EQ(player.PVProgress, 160000 / 1700000.0);
  // The loop was busy for a second: the next step shows the frame of the
  // moment, and the veil still ends 1.7 s after its start.
  player.PVStart -= 1000000;
  clock.Advance(16);
  EXPECT_DOUBLE_EQ(player.PVProgress, 1176000 / 1700000.0);
  EXPECT_EQ(176 + RunToEnd(), 704);  // the first step at or after 700 ms
}

TEST_F(VeilPlayerTest, AStartDuringAVeilBeginsAgainFromZeroInTheNewMode) {
  player.Start("on");
  clock.Advance(800);
  ASSERT_GT(player.PVProgress, 0.4);
  player.Start("off");
  EXPECT_EQ(player.PVMode, "off");
  EXPECT_EQ(player.PVProgress, 0);
  EXPECT_EQ(RunToEnd(), 1360);
  EXPECT_EQ(events, (std::vector<std::string>{"cover", "cover", "uncover", "close"}));
}

TEST_F(VeilPlayerTest, AStepOnAClosingWindowOrWithoutAVeilDoesNothing) {
  player.Start("off");
  clock.Advance(320);
  const double progress = player.PVProgress;
  closed = true;  // closed meanwhile in another way
  clock.Advance(16);
  EXPECT_EQ(player.PVProgress, progress);
  EXPECT_FALSE(player.StepPending());
  clock.Advance(2000);
  EXPECT_EQ(events, std::vector<std::string>{"cover"});

  // A step that finds no veil playing neither paints nor schedules.
  closed = false;
  player.PVRunning = false;
  const int painted = repaints;
  player.Step();
  EXPECT_EQ(repaints, painted);
  EXPECT_FALSE(player.StepPending());
}

}  // namespace

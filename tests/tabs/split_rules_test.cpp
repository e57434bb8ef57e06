// Split view by numbers, without a display: the panes, header and divider
// for a window's size, the divider's fraction and the animation's progress;
// the drag and the snap; the header's sides and close areas; the easing of
// the opening and closing animation, frame by frame on the virtual clock.
#include "tabs/split_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/loop.h"
#include "support/virtual_clock.h"

namespace {

using platform::Rect;
using SplitRules::Step;

TEST(SplitRulesTest, AtRestThePanesAndTheDividerMeetEdgeToEdgeBelowTheHeader) {
  // 1100 wide, content from 78 down to 760, the divider in the middle.
  const SplitRules::Layout at_rest = SplitRules::Place(1100, 760, 78, 0.5, 1, 0);
  EXPECT_EQ(at_rest.split_x, 543);
  EXPECT_EQ(at_rest.left, (Rect{0, 108, 543, 652}));
  EXPECT_EQ(at_rest.divider, (Rect{543, 108, 14, 652}));
  EXPECT_EQ(at_rest.right, (Rect{557, 108, 543, 652}));
  EXPECT_EQ(at_rest.header, (Rect{0, 78, 1100, 30}));
  // The side that stays does not matter once the split is fully open.
  const SplitRules::Layout kept_right = SplitRules::Place(1100, 760, 78, 0.5, 1, 1);
  EXPECT_EQ(kept_right.left, at_rest.left);
  EXPECT_EQ(kept_right.right, at_rest.right);
  // A short window still gives the panes 100 px.
  EXPECT_EQ(SplitRules::Place(1100, 150, 78, 0.5, 1, 0).left.height, 100);
}

TEST(SplitRulesTest, TheDividerKeepsBothPanesAtLeast160WideAndTheLeftOneWinsInANarrowWindow) {
  struct Case {
    int width;
    double frac;
    int divider;
  };
  const std::vector<Case> cases{
      {1100, 0.5, 543}, {1100, 0.2, 217}, {1100, 0.8, 869}, {1100, 0.1, 160}, {1100, 0.95, 926},
      {600, 0.8, 426},  {334, 0.5, 160},  {334, 0.9, 160},  {300, 0.5, 160},  {300, 0.0, 160},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitRules::DividerX(c.width, c.frac), c.divider) << c.width << " " << c.frac;
}

TEST(SplitRulesTest, WhileOpeningThePaneThatStaysHoldsItsEdgeAndTheOtherSlides) {
  // Keep the left pane: the right one comes in from the window's right edge.
  const SplitRules::Layout right_in = SplitRules::Place(1100, 760, 78, 0.5, 0.5, 0);
  EXPECT_EQ(right_in.right, (Rect{829, 93, 543, 667}));  // 1100 − 543 × 0.5 = 828.5
  EXPECT_EQ(right_in.left, (Rect{0, 93, 822, 667}));     // 829 − 7
  EXPECT_EQ(right_in.header, (Rect{0, 78, 1100, 15}));
  EXPECT_EQ(right_in.divider.x, 543);
  // Keep the right pane: the left one comes from beyond the left edge and pushes it.
  const SplitRules::Layout left_in = SplitRules::Place(1100, 760, 78, 0.5, 0.25, 1);
  EXPECT_EQ(left_in.left, (Rect{-418, 86, 543, 674}));  // −557 × 0.75 = −417.75
  EXPECT_EQ(left_in.right, (Rect{129, 86, 971, 674}));  // −418 + 543 + 4
  // At the very start the header is 1 px high and the sliding pane is out of sight.
  const SplitRules::Layout start = SplitRules::Place(1100, 760, 78, 0.5, 0, 0);
  EXPECT_EQ(start.header.height, 1);
  EXPECT_EQ(start.right.x, 1100);
  EXPECT_EQ(start.left, (Rect{0, 79, 1100, 681}));
  // Out of sight to the left; in a window too narrow for both, a sliding pane is never narrower than 40.
  EXPECT_EQ(SplitRules::Place(1100, 760, 78, 0.5, 0, 1).left, (Rect{-557, 79, 543, 681}));
  EXPECT_EQ(SplitRules::Place(60, 760, 78, 0.5, 1, 0).left.width, 160);
  EXPECT_EQ(SplitRules::Place(60, 760, 78, 0.5, 1, 1).right.width, 40);
}

TEST(SplitRulesTest, DraggingPutsTheDividersMiddleAtTheMouseWithinAFifthOfEitherEdge) {
  struct Case {
    int x;
    int width;
    std::optional<double> frac;
  };
  const std::vector<Case> cases{
      {550, 1100, 543.0 / 1086}, {7, 1100, 0.2},           {1090, 1100, 0.8},      {230, 1100, 223.0 / 1086},
      {300, 414, 293.0 / 400},   {300, 413, std::nullopt}, {0, 200, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> frac = SplitRules::DraggedFrac(c.x, c.width);
    ASSERT_EQ(frac.has_value(), c.frac.has_value()) << c.x << " " << c.width;
    if (frac) {
      EXPECT_DOUBLE_EQ(*frac, *c.frac) << c.x << " " << c.width;
    }
  }
  // Held to the fifths, the divider stops at 217 and 869 in a window 1100 wide.
  EXPECT_EQ(SplitRules::DividerX(1100, *SplitRules::DraggedFrac(0, 1100)), 217);
  EXPECT_EQ(SplitRules::DividerX(1100, *SplitRules::DraggedFrac(5000, 1100)), 869);
}

TEST(SplitRulesTest, AReleaseCloseToTheMiddleSnapsToIt) {
  const std::vector<std::pair<double, double>> cases{{0.47, 0.47}, {0.4701, 0.5}, {0.5, 0.5}, {0.5299, 0.5},
                                                     {0.53, 0.53}, {0.2, 0.2},    {0.8, 0.8}};
  for (const auto& [released, kept] : cases)
    EXPECT_DOUBLE_EQ(SplitRules::ReleasedFrac(released), kept) << released;
}

TEST(SplitRulesTest, TheHeaderKnowsItsSidesCloseAreasAndPlates) {
  // Divider at 543 in a header 1100 wide.
  struct Case {
    int x;
    int side;
    bool close;
  };
  const std::vector<Case> cases{
      {-1, -1, false}, {0, 0, false},    {5, 0, false},     {511, 0, false}, {512, 0, true},
      {542, 0, true},  {543, -1, false}, {556, -1, false},  {557, 1, false}, {1065, 1, false},
      {1066, 1, true}, {1099, 1, true},  {1100, -1, false},
  };
  for (const Case& c : cases) {
    const int side = SplitRules::SideAt(c.x, 543, 14, 1100);
    EXPECT_EQ(side, c.side) << c.x;
    if (side >= 0) {
      EXPECT_EQ(SplitRules::IsCloseHit(side, c.x, 543, 1100), c.close) << c.x;
    }
  }
  // The close area is the plate's last 28 px and the margin after it.
  const SplitRules::Plate left = SplitRules::PlateOf(0, 543, 14, 1100);
  const SplitRules::Plate right = SplitRules::PlateOf(1, 543, 14, 1100);
  EXPECT_EQ(left.x, 6);
  EXPECT_EQ(left.width, 534);
  EXPECT_EQ(left.x + left.width - 28, 512);
  EXPECT_EQ(right.x, 560);
  EXPECT_EQ(right.width, 534);
  EXPECT_EQ(right.x + right.width - 28, 1066);
  EXPECT_TRUE(left.drawn());
  EXPECT_TRUE(SplitRules::PlateOf(0, 69, 14, 1100).drawn());  // 60 wide
  EXPECT_FALSE(SplitRules::PlateOf(0, 68, 14, 1100).drawn());
  EXPECT_FALSE(SplitRules::PlateOf(1, 543, 14, 622).drawn());  // 56 wide
  // The divider's grip.
  EXPECT_EQ(SplitRules::GripHeight(652), 56);
  EXPECT_EQ(SplitRules::GripHeight(70), 50);
}

TEST(SplitRulesTest, OpeningEasesOutAndClosingEasesInAndOut) {
  const std::vector<std::pair<double, double>> opening{{0, 0}, {0.25, 0.68359375}, {0.5, 0.9375}, {1, 1}};
  for (const auto& [s, p] : opening) EXPECT_DOUBLE_EQ(SplitRules::Eased(1, s), p) << s;
  const std::vector<std::pair<double, double>> closing{
      {0, 0}, {0.25, 0.0625}, {0.5, 0.5}, {0.75, 0.9375}, {1, 1}};
  for (const auto& [s, p] : closing) EXPECT_DOUBLE_EQ(SplitRules::Eased(-1, s), p) << s;
}

// Runs the animation as the split view does: a frame now, then one every 16 ms
// while it goes on; each frame's progress, and the step that ended it.
struct Frames {
  std::vector<double> progress;
  Step last = Step::Idle;
  std::int64_t ended_at = 0;
};

class SplitAnimationTest : public ::testing::Test {
 protected:
  void Frame() {
    const Step step = SplitRules::Tick(anim_, platform::MonotonicMicros());
    if (step == Step::Idle) return;
    run_.progress.push_back(anim_.progress);
    run_.last = step;
    if (step == Step::Continue)
      timer_.Start(SplitRules::kFrameMs, [this] { Frame(); });
    else
      run_.ended_at = platform::MonotonicMicros();
  }

  testsupport::VirtualClock clock_;
  SplitRules::Animation anim_;
  Frames run_;
  // One chain of frames: a new animation's first frame replaces the pending one.
  platform::OneShotTimer timer_;
};

TEST_F(SplitAnimationTest, OpeningTakes450msInFramesOf16msAndEndsAtRest) {
  clock_.Advance(1000);
  SplitRules::BeginOpening(anim_, platform::MonotonicMicros());
  Frame();
  clock_.Advance(1000);
  EXPECT_EQ(run_.last, Step::Opened);
  EXPECT_EQ(run_.ended_at - 1000000, 464000);  // the first frame at or after 450 ms
  EXPECT_EQ(run_.progress.size(), 30u);
  EXPECT_EQ(run_.progress.front(), 0);
  EXPECT_DOUBLE_EQ(run_.progress[1], SplitRules::Eased(1, 16.0 / 450));
  for (std::size_t i = 1; i < run_.progress.size(); ++i)
    EXPECT_GT(run_.progress[i], run_.progress[i - 1]) << i;
  EXPECT_EQ(anim_.dir, 0);
  EXPECT_EQ(anim_.progress, 1);
  // At rest nothing is drawn and nothing is armed.
  EXPECT_EQ(SplitRules::Tick(anim_, platform::MonotonicMicros()), Step::Idle);
}

TEST_F(SplitAnimationTest, ClosingTakesUpFromTheProgressReachedAndKeepsTheSideAsked) {
  SplitRules::BeginOpening(anim_, platform::MonotonicMicros());
  Frame();
  clock_.Advance(112);  // 8 frames in: s = 0.2489, eased 0.68
  const double reached = anim_.progress;
  ASSERT_NEAR(reached, SplitRules::Eased(1, 112.0 / 450), 1e-12);

  ASSERT_TRUE(SplitRules::BeginClosing(anim_, platform::MonotonicMicros(), 1));
  EXPECT_EQ(anim_.keep, 1);
  EXPECT_FALSE(SplitRules::BeginClosing(anim_, platform::MonotonicMicros(), 0));  // already closing
  EXPECT_EQ(anim_.keep, 1);
  run_ = {};
  Frame();
  // The first closing frame starts from the linear position the opening had reached.
  ASSERT_FALSE(run_.progress.empty());
  EXPECT_NEAR(run_.progress.front(), SplitRules::Eased(-1, reached), 1e-5);
  const std::int64_t start = platform::MonotonicMicros();
  clock_.Advance(1000);
  EXPECT_EQ(run_.last, Step::Closed);
  for (std::size_t i = 1; i < run_.progress.size(); ++i)
    EXPECT_LT(run_.progress[i], run_.progress[i - 1]) << i;
  EXPECT_EQ(run_.progress.back(), 0);
  // 0.68 of 450 ms to go, rounded up to whole frames.
  EXPECT_EQ(run_.ended_at - start, 16 * 20 * 1000);
  // The closing end is the split view's to carry out: the direction stays until it does.
  EXPECT_EQ(anim_.dir, -1);
}

TEST_F(SplitAnimationTest, ClosingFromRestTakesTheWholeDuration) {
  anim_.progress = 1;
  ASSERT_TRUE(SplitRules::BeginClosing(anim_, platform::MonotonicMicros(), 0));
  Frame();
  EXPECT_DOUBLE_EQ(run_.progress.front(), 1);
  clock_.Advance(1000);
  EXPECT_EQ(run_.last, Step::Closed);
  EXPECT_EQ(run_.ended_at, 464000);
  EXPECT_DOUBLE_EQ(run_.progress[14], SplitRules::Eased(-1, 1 - 224.0 / 450));
}

}  // namespace

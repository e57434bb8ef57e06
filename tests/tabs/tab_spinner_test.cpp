// How the loading ring's shown progress follows a page's reported progress.
#include "tabs/tab_spinner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The shown progress after each of ticks ticks, from shown.
std::vector<double> Ticks(std::int64_t reported, double shown, int ticks) {
  std::vector<double> out;
  for (int i = 0; i < ticks; ++i) out.push_back(shown = TabSpinner::NextShown(true, reported, shown));
  return out;
}

TEST(TabSpinnerTest, CatchesUpThirtyPercentATickThenOneAtATime) {
  const std::vector<double> shown = Ticks(50, 0, 12);
  EXPECT_DOUBLE_EQ(shown[0], 15);
  EXPECT_DOUBLE_EQ(shown[1], 25.5);
  EXPECT_NEAR(shown[2], 32.85, 1e-9);
  EXPECT_LT(shown[9], 50);
  EXPECT_EQ(shown[10], 50);  // the 11th tick
  EXPECT_DOUBLE_EQ(shown[11], 50.5);  // then it creeps on as when nothing new comes

  // Within 10/3 of the reported progress the step is 1, never past it.
  EXPECT_DOUBLE_EQ(TabSpinner::NextShown(true, 50, 47), 48);
  EXPECT_DOUBLE_EQ(TabSpinner::NextShown(true, 50, 49.5), 50);
  EXPECT_DOUBLE_EQ(TabSpinner::NextShown(true, 100, 99.9), 100);
}

TEST(TabSpinnerTest, CreepsWhileNothingNewIsReportedUpTo88) {
  std::vector<double> shown = Ticks(10, 10, 157);
  EXPECT_DOUBLE_EQ(shown[0], 10.5);
  EXPECT_DOUBLE_EQ(shown[155], 88);  // 156 ticks: 12.5 s
  EXPECT_DOUBLE_EQ(shown[156], 88);

  // Reporting 0: half a point a tick, shown at the ring's 3 % for six ticks.
  shown = Ticks(0, 0, 7);
  EXPECT_DOUBLE_EQ(shown[0], 0.5);
  EXPECT_DOUBLE_EQ(shown[5], 3);
  EXPECT_DOUBLE_EQ(shown[6], 3.5);

  // A page reporting 100 while still loading gets there and stays.
  EXPECT_DOUBLE_EQ(Ticks(100, 0, 40).back(), 100);
}

TEST(TabSpinnerTest, ATabThatNoLongerLoadsGoesBackToZero) {
  EXPECT_EQ(TabSpinner::NextShown(false, 80, 64), 0);
  EXPECT_EQ(TabSpinner::NextShown(false, 0, 0), 0);
}

}  // namespace

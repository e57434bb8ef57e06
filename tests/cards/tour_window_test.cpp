#include "cards/tour_window.h"

#include <gtest/gtest.h>


namespace {

TEST(TourWindowRules, HitAreas) {
  struct Case {
    int x, y, step, expected;
  };
  // A card 404 x 244: the button row spans y 184..218.
  const Case cases[] = {
      {360, 12, 1, TourWindow::kClose},    {390, 42, 1, TourWindow::kClose},
      {391, 27, 1, TourWindow::kNone},     {262, 184, 1, TourWindow::kNext},
      {374, 218, 1, TourWindow::kNext},    {375, 200, 1, TourWindow::kNone},
      {22, 200, 2, TourWindow::kPrevious}, {134, 200, 2, TourWindow::kPrevious},
      {60, 200, 1, TourWindow::kNone},  // no previous link on the first step
      {60, 219, 2, TourWindow::kNone},     {200, 100, 2, TourWindow::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TourWindow::HitAt(c.x, c.y, 404, 244, c.step), c.expected)
        << c.x << "," << c.y << " step " << c.step;
}

TEST(TourWindowRules, ProgressAndHeight) {
  EXPECT_DOUBLE_EQ(TourWindow::ProgressWidth(1, 34), 6);
  EXPECT_DOUBLE_EQ(TourWindow::ProgressWidth(17, 34), 36);
  EXPECT_DOUBLE_EQ(TourWindow::ProgressWidth(34, 34), 72);
  EXPECT_EQ(TourWindow::HeightFor(0), 184);
  EXPECT_EQ(TourWindow::HeightFor(8), 344);
}

}  // namespace

// The site card's geometry without a window: heights for each state, the
// hit areas' bounds, the fading of detail rows and the spinner.
#include "siteperms_ui/site_card_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace SiteCardLayout;

TEST(SiteCardLayoutTest, HeightsForEachState) {
  const Frame empty = Compute(false, 0, 0, 0);
  EXPECT_DOUBLE_EQ(empty.Height, 208);
  EXPECT_DOUBLE_EQ(empty.FootY, 152);  // "OK" right under an empty summary
  EXPECT_FALSE(empty.HasDetails);

  const Frame loading = Compute(true, 82, 205, 1);
  EXPECT_DOUBLE_EQ(loading.Height, 284);
  EXPECT_FALSE(loading.HasDetails) << "detail rows wait for the certificate";

  EXPECT_DOUBLE_EQ(Compute(false, 123, 0, 0).Height, 208 + 123);
  const Frame shut = Compute(false, 123, 205, 0);
  EXPECT_TRUE(shut.HasDetails);
  EXPECT_DOUBLE_EQ(shut.DiscY, 138 + 123 + 10);
  EXPECT_DOUBLE_EQ(shut.Height, 208 + 123 + 56);
  const Frame open = Compute(false, 123, 205, 1);
  EXPECT_DOUBLE_EQ(open.DetY, shut.DiscY + 46 + 10);
  EXPECT_DOUBLE_EQ(open.Height, 208 + 123 + 66 + 205);
  // The gap under the expander shows only with the panel.
  EXPECT_DOUBLE_EQ(Compute(false, 123, 205, 0.002).Height, shut.Height);
  EXPECT_DOUBLE_EQ(Compute(false, 123, 205, 0.5).Height, 208 + 123 + 66 + 102.5);
  EXPECT_DOUBLE_EQ(RowHeight(1), 41);
  EXPECT_DOUBLE_EQ(RowHeight(3), 75);
}

TEST(SiteCardLayoutTest, HitAreasAndTheirBounds) {
  const Frame f = Compute(false, 41, 82, 0);  // DiscY 189, FootY 249
  struct Case {
    int x, y;
    bool can_copy;
    int want;
  };
  const Case cases[] = {
      {336, 12, true, kClose},    {366, 42, true, kClose},     {335, 27, true, kNone},
      {367, 27, true, kNone},     {24, 189, true, kExpander},  {356, 235, true, kExpander},
      {23, 200, true, kNone},     {357, 200, true, kNone},     {256, 249, true, kOk},
      {356, 283, true, kOk},      {255, 260, true, kNone},     {256, 284, true, kNone},
      {16, 249, true, kCopy},     {170, 283, true, kCopy},     {171, 260, true, kNone},
      {15, 260, true, kNone},     {100, 260, false, kNone},    {100, 248, true, kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(HitAt(f, c.can_copy, c.x, c.y), c.want) << c.x << "," << c.y;
  EXPECT_EQ(HitAt(Compute(true, 41, 82, 0), true, 100, 200), kNone) << "no expander while loading";
}

TEST(SiteCardLayoutTest, DetailRowsFadeInAsThePanelPassesThem) {
  EXPECT_DOUBLE_EQ(DetailRowOpacity(100, 41, 41), 1);
  EXPECT_DOUBLE_EQ(DetailRowOpacity(41 + 0.9 * 41, 41, 41), 1);
  EXPECT_NEAR(DetailRowOpacity(41 + 0.45 * 41, 41, 41), 0.5, 1e-9);
  EXPECT_LE(DetailRowOpacity(41.5, 41, 41), 0.02);  // not drawn, nor the rows after it
  EXPECT_LT(DetailRowOpacity(10, 41, 41), 0);
}

TEST(SiteCardLayoutTest, TheSpinnersHeadAdvancesEveryTwoFrames) {
  EXPECT_EQ(SpinnerHead(0), 0);
  EXPECT_EQ(SpinnerHead(1), 0);
  EXPECT_EQ(SpinnerHead(2), 1);
  EXPECT_EQ(SpinnerHead(23), 11);
  EXPECT_EQ(SpinnerHead(24), 0);
  EXPECT_DOUBLE_EQ(SpokeOpacity(3, 3), 0.9);
  EXPECT_DOUBLE_EQ(SpokeOpacity(3, 2), 0.9 * 11 / 12);
  EXPECT_DOUBLE_EQ(SpokeOpacity(3, 4), 0.9 / 12);  // the one just ahead is the faintest
  EXPECT_DOUBLE_EQ(SpokeOpacity(0, 11), 0.9 * 11 / 12);
}

}  // namespace

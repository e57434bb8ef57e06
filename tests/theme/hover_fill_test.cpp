// The hover background of painted buttons.
#include "theme/hover_fill.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/picture.h"
#include "theme/theme.h"

namespace {

using platform::Picture;

Picture Filled(double mix, double w, double h, double radius, double level, bool pressed) {
  Theme::testing::SetMix(mix);
  Picture p(40, 40);
  p.Paint([&](platform::Graphics& g) { HoverFill::Draw(g, 0, 0, w, h, radius, level, pressed); });
  Theme::testing::SetMix(0);
  return p;
}

TEST(HoverFillTest, StrengthFollowsLevelPressAndLook) {
  struct Case {
    double mix, level;
    bool pressed;
    int opacity, red;
  };
  for (const Case& c : {Case{0, 1, false, 17, 0x1C}, Case{0, 0.5, false, 8, 0x1C}, Case{0, 3, false, 17, 0x1C},
                        Case{0, 1, true, 33, 0x1C}, Case{1, 1, false, 25, 0xFF}, Case{1, 1, true, 50, 0xFF},
                        Case{0, 0, false, 0, 0}, Case{1, -1, false, 0, 0}}) {
    const platform::Color centre = Filled(c.mix, 26, 26, 8, c.level, c.pressed).PixelAt(13, 13);
    EXPECT_NEAR(centre.Opacity(), c.opacity, 1) << c.mix << " " << c.level << " " << c.pressed;
    if (c.opacity >= 15) EXPECT_NEAR(centre.Red(), c.red, 24);  // fainter ones lose their hue
  }
}

TEST(HoverFillTest, ABoxNoLongerThanTwiceItsRadiusIsAnOval) {
  // 26 x 26 with radius 8: a rounded square whose corner pixel (2, 2) is filled.
  EXPECT_GT(Filled(0, 26, 26, 8, 1, true).PixelAt(2, 2).Opacity(), 0);
  // Radius 13: the oval leaves that corner empty.
  EXPECT_EQ(Filled(0, 26, 26, 13, 1, true).PixelAt(2, 2).Opacity(), 0);
  EXPECT_GT(Filled(0, 26, 26, 13, 1, true).PixelAt(13, 1).Opacity(), 0);
}

}  // namespace

// The drawn icons the tab strip uses.
#include "toolbar/icons.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/picture.h"
#include "support/temp_home.h"
#include "window/theme.h"

namespace {

using platform::Color;
using platform::Picture;

TEST(IconsTest, TheBadgeLetterIsTheTitlesFirstCharacterInUpperCase) {
  struct Case {
    const char* title;
    const char* letter;
  };
  for (const Case& c : {Case{"alpha", "A"}, Case{"  été  ", "É"}, Case{"", "•"}, Case{" \t ", "•"},
                        Case{"ßtraße", "SS"}, Case{"日本", "日"}, Case{"9 lives", "9"}})
    EXPECT_EQ(Icons::BadgeLetter(c.title), c.letter) << c.title;
}

// Which of the ring's compass points are drawn in the accent colour.
std::string AccentPoints(int progress) {
  Theme::testing::SetMix(0);
  Picture p(40, 40);
  p.Paint([&](platform::Graphics& g) { Icons::DrawSpinner(g, 2, 2, 36, progress); });
  auto accent = [&](int x, int y) {
    for (int j = y - 1; j <= y + 1; ++j)
      for (int i = x - 1; i <= x + 1; ++i) {
        const Color c = p.PixelAt(i, j);
        if (c.Opacity() > 150 && c.Blue() > 180 && c.Red() < 60) return true;
      }
    return false;
  };
  // Top (just past the start), right, bottom and left of the ring (radius 16.2 around 20, 20).
  std::string out;
  out += accent(21, 4) ? "T" : "-";
  out += accent(36, 20) ? "R" : "-";
  out += accent(20, 36) ? "B" : "-";
  out += accent(4, 20) ? "L" : "-";
  return out;
}

TEST(IconsTest, TheRingsArcRunsClockwiseFromTheTopWithAtLeastThreePercent) {
  testsupport::TempHome home;
  EXPECT_EQ(AccentPoints(0), "T---");
  EXPECT_EQ(AccentPoints(30), "TR--");
  EXPECT_EQ(AccentPoints(55), "TRB-");
  EXPECT_EQ(AccentPoints(100), "TRBL");
  EXPECT_EQ(AccentPoints(250), "TRBL");
}

}  // namespace

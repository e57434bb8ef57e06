// One frame of the private window's veil, painted into a picture: no display.
#include "privacy/private_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/graphics.h"
#include "platform/picture.h"

namespace {

using platform::Color;
using platform::Picture;

constexpr int kW = 1100, kH = 760;

Picture Frame(double t, const std::string& mode) {
  Picture p(kW, kH);
  p.Paint([&](platform::Graphics& g) { PrivateArt::Draw(g, kW, kH, t, mode); });
  return p;
}

bool Blank(const Picture& p) {
  for (int y = 0; y < p.Height(); y += 3)
    for (int x = 0; x < p.Width(); x += 3)
      if (p.PixelAt(x, y).Opacity() != 0) return false;
  return true;
}

TEST(PrivateArtTest, StrengthRisesHoldsAndFades) {
  struct Case {
    double t, strength;
  };
  for (const Case& c : {Case{-0.1, 0}, Case{0, 0}, Case{0.1, 0.875}, Case{0.2, 1}, Case{0.5, 1}, Case{0.7, 1},
                        Case{0.85, 0.125}, Case{1, 0}, Case{1.2, 0}})
    EXPECT_NEAR(PrivateArt::Strength(c.t), c.strength, 1e-9) << c.t;
  // The veil is clear from about 0.957 on, though it is still shown.
  EXPECT_GT(PrivateArt::Strength(0.956), 0.003);
  EXPECT_LE(PrivateArt::Strength(0.957), 0.003);
}

TEST(PrivateArtTest, AFrameWithoutStrengthDrawsNothing) {
  for (double t : {0.0, 0.957, 0.99, 1.0}) EXPECT_TRUE(Blank(Frame(t, "on"))) << t;
  EXPECT_FALSE(Blank(Frame(0.02, "on")));
}

TEST(PrivateArtTest, AtFullStrengthTheWashCoversAllAndTheBadgeTellsTheMode) {
  struct Case {
    const char* mode;
    Color badge;
  };
  for (const Case& c : {Case{"on", Color::Hex(0x6754EE)}, Case{"ON", Color::Hex(0x6754EE)},
                        Case{"off", Color::Hex(0x4A80E2)}, Case{"fin", Color::Hex(0x4A80E2)}}) {
    SCOPED_TRACE(c.mode);
    Picture p = Frame(0.5, c.mode);
    // Far from glows and rings: the wash alone, dark violet at 0.94.
    Color wash = p.PixelAt(5, 380);
    EXPECT_NEAR(wash.Opacity(), 240, 1);
    EXPECT_NEAR(wash.Red(), 18, 2);
    EXPECT_NEAR(wash.Green(), 14, 2);
    EXPECT_NEAR(wash.Blue(), 44, 2);
    // The badge is 112 wide at rest, around the middle 6 px above the centre;
    // its lower corner region is bare of gloss, eye and slash.
    EXPECT_EQ(p.PixelAt(550 + 40, 374 + 45), c.badge);
    EXPECT_EQ(p.PixelAt(550 - 40, 374 + 45), c.badge);
  }
  if (const char* folder = std::getenv("DORV_VEIL_SHOT")) {  // for a look by eye
    for (double t : {0.1, 0.3, 0.5, 0.85})
      std::ofstream(std::string(folder) + "/veil_on_" + std::to_string(static_cast<int>(t * 100)) + ".png",
                    std::ios::binary)
          << Frame(t, "on").EncodePNG();
    std::ofstream(std::string(folder) + "/veil_off_50.png", std::ios::binary)
        << Frame(0.5, "off").EncodePNG();
  }
}

TEST(PrivateArtTest, TheSlashDrawsInWhenPrivateBrowsingBeginsAndPullsBackWhenItEnds) {
  // A point on the slash's white stroke, nine tenths along, clear of the eye
  // (the badge's size changes a little between these moments).
  const int x = 550 + 27, y = 374 + 23;
  auto white = [&](double t, const char* mode) {
    Color c = Frame(t, mode).PixelAt(x, y);
    return std::min({c.Red(), c.Green(), c.Blue()}) > 225;
  };
  EXPECT_FALSE(white(0.2, "on"));
  EXPECT_TRUE(white(0.5, "on"));
  EXPECT_TRUE(white(0.12, "off"));
  EXPECT_FALSE(white(0.5, "off"));
}

}  // namespace

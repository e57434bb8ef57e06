/*
 * Checks the colours Theme gives at the light end, at the dark end and between them. A shared mix,
 * set with Theme::testing::SetMix, runs from 0 for light to 1 for dark; the named colours, P,
 * InkFor and LabelColor read it when they are called, so it has to be set before they are
 * evaluated. InkPick and LabelPick take the look as an argument instead. No test puts the mix back
 * when it ends, so a new test must set its own value.
 */
#include "theme/theme_palette.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/color.h"
#include "theme/theme.h"

namespace {

using platform::Color;

// Prints opacity, not the transparency held in the colour's top byte, so an opaque colour ends in
// /255.
std::string Show(Color c) {
  char text[32];
  std::snprintf(text, sizeof text, "#%02X%02X%02X/%d", c.Red(), c.Green(), c.Blue(), c.Opacity());
  return text;
}

TEST(ThemePaletteTest, NamedColoursAreTheirLightAndDarkValuesBitForBitAtTheEnds) {
  struct Case {
    const char* name;
    std::function<Color()> colour;
    Color light, dark;
  } cases[] = {
      {"Ink", Theme::Ink, Color::Hex(0x1D1D1F), Color::Hex(0xF2F2F6)},
      {"Mut", Theme::Mut, Color::Hex(0x66666B), Color::Hex(0x9C9CA6)},
      {"Panel", Theme::Panel, Color::Hex(0xFAFAFC), Color::Hex(0x2A2B31)},
      {"Edge", Theme::Edge, Color(0xE1000000), Color(0xD7FFFFFF)},
      {"Blue", Theme::Blue, Color::Hex(0x3478F6), Color::Hex(0x3F86F2)},
      {"Capsule", Theme::Capsule, Color::Hex(0xFFFFFF), Color::Hex(0x3A3B42)},
      {"Accent", Theme::Accent, Color::Hex(0x0A64D8), Color::Hex(0x4C9BFF)},
      {"Wash(170)", [] { return Theme::Wash(170); }, Color(0xAA000000), Color(0xAAFFFFFF)},
  };
  for (const auto& c : cases) {
    // A mix outside 0 to 1 counts as the nearer end: -0.5 must give exactly the light value and
    // 1.5 exactly the dark one.
    for (double mix : {-0.5, 0.0}) {
      Theme::testing::SetMix(mix);
      EXPECT_EQ(c.colour(), c.light) << c.name << " at " << mix << ": " << Show(c.colour());
    }
    for (double mix : {1.0, 1.5}) {
      Theme::testing::SetMix(mix);
      EXPECT_EQ(c.colour(), c.dark) << c.name << " at " << mix << ": " << Show(c.colour());
    }
  }
}

TEST(ThemePaletteTest, BlendMovesEveryByteTransparencyIncluded) {
  struct Case {
    double mix;
    std::function<Color()> colour;
    // Hex takes opacity as its second argument, while RGB takes transparency as its fourth. Edge
    // at 0.2 has transparency 225 - 0.2 x 10 = 223, hence opacity 32, and each colour byte is 0.2
    // x 255 = 51, which is 0x33.
    Color expected;
  } cases[] = {
      {0.75, Theme::Ink, Color::Hex(0xBDBDC0)},
      {0.2, Theme::Edge, Color::Hex(0x333333, 32)},  // transparency 225 -> 215 moves with the colour
      {0.5, [] { return Theme::Wash(200); }, Color::RGB(128, 128, 128, 200)},  // 127.5 rounds up
      {0.5, [] { return Theme::P(Color::RGB(0, 0, 0, 255), Color::RGB(10, 20, 30, 0)); },
       Color::RGB(5, 10, 15, 128)},
  };
  for (const auto& c : cases) {
    Theme::testing::SetMix(c.mix);
    EXPECT_EQ(Show(c.colour()), Show(c.expected)) << "mix " << c.mix;
    EXPECT_EQ(c.colour(), c.expected);
  }
}

TEST(ThemePaletteTest, InkPickDerivesTheDarkDrawingColour) {
  struct Case {
    int r, g, b;
    // The spread is the largest channel minus the smallest, and below 45 the ink is treated as a
    // grey. 29,29,31 becomes 236,236,234 by 265 - c, which is 0xECECEA. For 100,100,144 the same
    // sum would give 165,165,121, so the floor of 180 decides.
    Color dark;
  } cases[] = {
      {0, 0, 0, Color::Hex(0xFFFFFF)},        // dark grey: 265 - c, at most 255
      {29, 29, 31, Color::Hex(0xECECEA)},
      {240, 240, 245, Color::Hex(0x2C2D34)},  // light grey
      {10, 100, 216, Color::Hex(0x4C9BFF)},   // strong blue
      {200, 60, 60, Color::Hex(0xD97B7B)},    // other coloured inks lift until they read on a dark card
      {200, 40, 35, Color::Hex(0xDD7F7D)},    // the risk text
      {26, 140, 60, Color::Hex(0x65B17B)},    // the valid certificate
      {255, 105, 97, Color::Hex(0xFF6961)},   // light enough already
      {160, 160, 160, Color::Hex(0xA0A0A0)},  // middle grey stays
      {100, 100, 144, Color::Hex(0xB4B4B4)},  // spread 44: still a grey, no darker than 180
      {130, 130, 140, Color::Hex(0xB4B4B4)},
      {140, 140, 150, Color::Hex(0xB4B4B4)},  // the pale detail lines too
      {100, 100, 145, Color::Hex(0x9696B4)},  // spread 45: coloured
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    EXPECT_EQ(Show(Theme::InkPick(true, c.r, c.g, c.b, 1.0)), Show(c.dark));
    EXPECT_EQ(Theme::InkPick(false, c.r, c.g, c.b, 1.0), Color::RGB(c.r, c.g, c.b));
    Theme::testing::SetMix(1.0);
    EXPECT_EQ(Theme::InkFor(c.r, c.g, c.b, 1.0), c.dark);
    Theme::testing::SetMix(0.0);
    EXPECT_EQ(Theme::InkFor(c.r, c.g, c.b, 1.0), Color::RGB(c.r, c.g, c.b));
  }
  // Opacity is clamped to 0 to 1 and then turned into transparency: 0.2 gives 0.8 x 255 = 204. The
  // result is the same in both looks.
  struct Opacity {
    double opacity;
    int transparency;
  } opacities[] = {{0.2, 204}, {-0.5, 255}, {0.0, 255}, {1.0, 0}, {3.0, 0}};
  for (const auto& o : opacities)
    for (bool dark : {false, true})
      EXPECT_EQ(Theme::InkPick(dark, 200, 60, 60, o.opacity).Transparency(), o.transparency) << o.opacity;
}

TEST(ThemePaletteTest, LabelPickGivesReadableDarkLabels) {
  struct Case {
    const char* what;
    Color label;
    // A grey of value v becomes 0.95 - 0.85 x v, raised to a floor where needed. White would give
    // 0.10, so the floor of 0.3 applies and 0.3 x 255 rounds to 77, or 0x4D. Only fully opaque
    // black gets the dark Ink value; one step of transparency sends it through the grey formula.
    Color dark;
  } cases[] = {
      {"opaque black", Color::Hex(0x000000), Color::Hex(0xF2F2F6)},
      {"black not quite opaque", Color::RGB(0, 0, 0, 1), Color::Hex(0xF2F2F2)},  // grey of value 0.95
      {"white: never darker than 0.3", Color::Hex(0xFFFFFF), Color::Hex(0x4D4D4D)},
      {"middle grey: never darker than 0.63", Color::Hex(0x808080), Color::Hex(0xA1A1A1)},
      {"light grey", Color::Hex(0xB0B0B0), Color::Hex(0x5D5D5D)},  // 0.95 - 0.85 x 0.69
      {"saturated blue", Color::Hex(0x0A64D8), Color::Hex(0x559FFF)},
      {"saturated red", Color::Hex(0xC83C3C), Color::Hex(0xFF8282)},
      {"translucent blue turns opaque", Color::Hex(0x0A64D8, 100), Color::Hex(0x559FFF)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(Theme::LabelPick(true, c.label)), Show(c.dark)) << c.what;
    EXPECT_EQ(Theme::LabelPick(false, c.label), c.label) << c.what;
  }
  // Between the looks the label's own transparency blends towards opaque.
  Theme::testing::SetMix(0.5);
  // Halfway from 0 to 0xF2 is 121, or 0x79, and halfway to 0xF6 is 123, or 0x7B.
  EXPECT_EQ(Show(Theme::LabelColor(Color::Hex(0x000000))), "#79797B/255");
  EXPECT_EQ(Theme::LabelColor(Color::RGB(0, 0, 0, 100)).Transparency(), 50);
}

}  // namespace

// The save-password card: its height per mode, which button a point hits, and
// its painting in each mode and both looks.
#include "passwords/save_popover.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/graphics.h"
#include "platform/picture.h"
#include "support/colours.h"
#include "support/french_test.h"
#include "theme/theme.h"

namespace {

using platform::Color;
using platform::Picture;
using testsupport::Near;

class SavePopoverTest : public testsupport::FrenchTest {
 protected:
  void TearDown() override {
    Theme::testing::SetMix(0);
    FrenchTest::TearDown();
  }
  // The card as the window paints it: on a canvas 32 wider and 28 taller, at (16, 4).
  static Picture Paint(const std::string& name, double mix, const std::string& mode, const std::string& host,
                       const std::string& user, int hover) {
    Theme::testing::SetMix(mix);
    Picture p(SavePopover::CardWidth() + 32, SavePopover::CardHeight(mode) + 28);
    p.Paint([&](platform::Graphics& g) {
      SavePopover::Draw(g, 16, 4, p.Width() - 32, p.Height() - 28, mode, host, user, hover);
    });
    Theme::testing::SetMix(0);
    std::ofstream(std::string(DORV_BINARY_DIR) + "/" + name, std::ios::binary) << p.EncodePNG();
    return p;
  }
  // Just inside a button's left end, at mid height, clear of its label.
  static Color LeftButton(const Picture& p) { return p.PixelAt(16 + 18 + 8, 4 + 84 + 18); }
  static Color RightButton(const Picture& p) { return p.PixelAt(16 + 185 + 8, 4 + 84 + 18); }
};

TEST_F(SavePopoverTest, OnlyDoneInAnyCaseMakesTheShortCard) {
  EXPECT_EQ(SavePopover::CardWidth(), 360);
  for (const char* mode : {"done", "DONE", "Done"}) EXPECT_EQ(SavePopover::CardHeight(mode), 70) << mode;
  for (const char* mode : {"", "new", "update", "UPDATE", "saved", "done "})
    EXPECT_EQ(SavePopover::CardHeight(mode), 148) << mode;
}

TEST_F(SavePopoverTest, HitAtFindsTheButtonsAndTheLinkButNotTheGaps) {
  struct Case {
    double x, y;
    int hit;
  };
  const Case cases[] = {
      {18, 84, 0},      {174.9, 119.9, 0}, {17.9, 100, -1}, {18, 83.9, -1},  {175, 100, -1}, {184, 100, -1},
      {185, 100, 1},    {341.9, 84, 1},    {342, 100, -1},  {18, 120, -1},   {200, 121.9, -1}, {18, 122, 2},
      {341.9, 145.9, 2}, {342, 130, -1},   {100, 146, -1},  {100, 30, -1},
  };
  for (const char* mode : {"new", "update", "", "Nouveau"})
    for (const Case& c : cases)
      EXPECT_EQ(SavePopover::HitAt(c.x, c.y, mode), c.hit) << mode << " " << c.x << "," << c.y;
  for (const Case& c : cases) EXPECT_EQ(SavePopover::HitAt(c.x, c.y, "Done"), -1) << c.x << "," << c.y;
}

TEST_F(SavePopoverTest, HoverDarkensTheButtonUnderTheMouseInEitherLook) {
  struct Case {
    double mix;
    const char* mode;
    int hover;
    Color left, right;
    const char* name;
  };
  const Case cases[] = {
      {0, "new", -1, Color::Hex(0xE9E9EE), Color::Hex(0x3478F6), "save_card_new_light.png"},
      {0, "update", 1, Color::Hex(0xE9E9EE), Color::Hex(0x2F6FE0), "save_card_update_light.png"},
      {1, "new", 0, Color::Hex(0x3E3F46), Color::Hex(0x3F86F2), "save_card_new_dark.png"},
      {1, "UPDATE", 1, Color::Hex(0x4A4B53), Color::Hex(0x3578E6), "save_card_update_dark.png"},
  };
  for (const Case& c : cases) {
    const Picture p = Paint(c.name, c.mix, c.mode, "compte.exemple.fr", "marie@exemple.fr", c.hover);
    EXPECT_TRUE(Near(LeftButton(p), c.left)) << c.name;
    EXPECT_TRUE(Near(RightButton(p), c.right)) << c.name;
  }
}

TEST_F(SavePopoverTest, TheDoneCardHasNoButtonsAndLongTextsStayInsideTheCard) {
  for (double mix : {0.0, 1.0}) {
    const Picture p = Paint(mix ? "save_card_done_dark.png" : "save_card_done_light.png", mix, "done",
                            "compte.exemple.fr", "marie", 1);
    ASSERT_EQ(p.Height(), 70 + 28);
    // Right of the texts, low in the card: only the panel.
    EXPECT_TRUE(Near(p.PixelAt(16 + 330, 4 + 62), mix ? Color::Hex(0x2A2B31) : Color::Hex(0xFAFAFC)));
  }
  const std::string long_host = "un.tres.long.sous.domaine.de.connexion.pour.les.comptes.exemple.fr";
  const Picture p = Paint("save_card_long_texts.png", 0, "new", long_host, std::string(80, 'W'), -1);
  // Title, host and user line end 18 before the card's right edge.
  for (int y = 4 + 14; y < 4 + 70; ++y)
    for (int x = 16 + 360 - 16; x < 16 + 360 - 4; ++x)
      ASSERT_TRUE(Near(p.PixelAt(x, y), Color::Hex(0xFAFAFC))) << x << "," << y;
  Paint("save_card_no_user.png", 0, "new", "exemple.fr", "", 2);
}

}  // namespace

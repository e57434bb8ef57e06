// The tab strip painted into an offscreen picture in the light and the dark
// look: tab bodies, hover, icons and rings, group and split marks, titles,
// the overflow buttons, the plus, the private badge and the overview grid.
// Pixels are compared with a tolerance: anti-aliasing and fonts vary.
#include "tabs/tab_strip_paint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/loc.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "support/colours.h"
#include "support/french_test.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"

namespace {

using platform::Color;
using platform::Picture;
using TabStripPaint::Scene;
using TabStripPaint::Tab;

constexpr int kWidth = 1100;
constexpr int kHeight = 40;

// Colours as painted over nothing: the channels hold their own value, the
// opacity says how much of the pixel is covered.
bool Near(Color got, Color want, int tolerance = 6) { return testsupport::Near(got, want, tolerance, true); }

std::string Show(Color c) {
  char text[40];
  std::snprintf(text, sizeof text, "#%02X%02X%02X/%d", c.Red(), c.Green(), c.Blue(), c.Opacity());
  return text;
}

// How many pixels of the box are near the colour (mostly covered, channels within tolerance).
// The plus is the icon sheets' own, in the ink of their first row.
constexpr Color kPlusLight = Color::Hex(0x3D3D43);
constexpr Color kPlusDark = Color::Hex(0xE8E9EF);

int CountNear(const Picture& p, int x, int y, int w, int h, Color want, int tolerance = 40) {
  int count = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const Color c = p.PixelAt(i, j);
      if (c.Opacity() >= 120 && std::abs(c.Red() - want.Red()) <= tolerance &&
          std::abs(c.Green() - want.Green()) <= tolerance && std::abs(c.Blue() - want.Blue()) <= tolerance)
        ++count;
    }
  return count;
}

// Pixels drawn at more than 200/255: the chevrons of enabled buttons.
int Strong(const Picture& p, int x, int y, int w, int h) {
  int count = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) count += p.PixelAt(i, j).Opacity() > 200 ? 1 : 0;
  return count;
}

int MaxOpacity(const Picture& p, int x, int y, int w, int h) {
  int most = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) most = std::max(most, p.PixelAt(i, j).Opacity());
  return most;
}

Tab Page(const std::string& title, const std::string& host) {
  Tab t;
  t.title = title;
  t.url = "https://" + host + "/";
  return t;
}

class TabStripPaintTest : public testsupport::FrenchTest {
 protected:
  void TearDown() override {
    Theme::testing::SetMix(0);
    FrenchTest::TearDown();
  }

  // Two pinned tabs and six others at 141 px from 170.
  static Scene Mixed() {
    std::vector<Tab> tabs;
    Tab pinned = Page("Alpha", "alpha.test");
    pinned.pinned = true;
    pinned.group_color = 3;  // never shown on a pinned tab
    tabs.push_back(pinned);
    Tab ring = Page("Bravo", "bravo.test");
    ring.pinned = true;
    ring.loading = true;
    ring.shown_progress = 40;
    tabs.push_back(ring);
    tabs.push_back(Page("Courant", "current.test"));
    Tab grouped = Page("Groupe rouge", "red.test");
    grouped.group_color = 2;
    tabs.push_back(grouped);
    Tab split = Page("Côte à côte", "split.test");
    split.split = true;
    tabs.push_back(split);
    Tab sleeping = Page("Nouvel onglet", "");
    sleeping.url = "";
    sleeping.own_page = true;
    sleeping.sleeping = true;
    tabs.push_back(sleeping);
    Tab starting = Page("Chargement", "start.test");
    starting.loading = true;
    tabs.push_back(starting);
    tabs.push_back(Page("Un titre bien trop long pour tenir dans un onglet de cette largeur", "long.test"));
    std::vector<bool> pins;
    for (const Tab& t : tabs) pins.push_back(t.pinned);
    Scene scene{TabStripGeometry(kWidth, 78, pins, 0)};
    scene.tabs = tabs;
    scene.current = 2;
    scene.hover = "close:3";
    return scene;
  }

  static Scene Overflowing(int first, const std::string& hover) {
    std::vector<bool> pins(22, false);
    pins[0] = pins[1] = true;
    Scene scene{TabStripGeometry(kWidth, 6, pins, first)};
    for (int i = 0; i < 22; ++i) {
      Tab t = Page("Onglet " + std::to_string(i), "t" + std::to_string(i) + ".test");
      t.pinned = i < 2;
      scene.tabs.push_back(t);
    }
    scene.current = 2;
    scene.hover = hover;
    return scene;
  }

  // The strip painted in the look of the mix; kept as a PNG for a look by eye
  // when DORV_STRIP_SHOTS names a folder.
  static Picture Painted(const Scene& scene, double mix, const std::string& name) {
    Theme::testing::SetMix(mix);
    Picture p(kWidth, kHeight);
    p.Paint([&](platform::Graphics& g) { TabStripPaint::Paint(g, scene); });
    if (const char* folder = std::getenv("DORV_STRIP_SHOTS")) {  // over the chrome band's grey
      Picture look(kWidth, kHeight);
      look.Paint([&](platform::Graphics& g) {
        g.SetColor(mix < 0.5 ? Color::Hex(0xF3F3F6) : Color::Hex(0x26272C));
        g.FillRect(0, 0, kWidth, kHeight);
        g.DrawPicture(p, 0, 0);
      });
      std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary) << look.EncodePNG();
    }
    return p;
  }

};

TEST_F(TabStripPaintTest, TabsInTheLightLook) {
  const Scene scene = Mixed();
  const Picture p = Painted(scene, 0, "strip_light");
  auto x = [](int i) { return 170 + (i - 2) * 141; };

  // Bodies: the current tab in the capsule colour, the others a faint wash;
  // the hovered tab (its cross is under the mouse) lighter.
  EXPECT_TRUE(Near(p.PixelAt(x(2) + 70, 36), Color::Hex(0xFFFFFF), 0)) << Show(p.PixelAt(x(2) + 70, 36));
  EXPECT_TRUE(Near(p.PixelAt(x(7) + 70, 36), Color::Hex(0x000000, 11), 1)) << Show(p.PixelAt(x(7) + 70, 36));
  EXPECT_TRUE(Near(p.PixelAt(x(3) + 70, 31), Color::Hex(0xF6F6F6, 145), 12)) << Show(p.PixelAt(x(3) + 70, 31));
  EXPECT_EQ(p.PixelAt(x(2) + 70, 2).Opacity(), 0);  // above the bodies: nothing
  EXPECT_EQ(p.PixelAt(167, 20).Opacity(), 0);        // the gap after the last pinned tab

  // Group and split marks; none on a pinned tab.
  EXPECT_TRUE(Near(p.PixelAt(x(3) + 40, 35), Color::Hex(0xFF453A))) << Show(p.PixelAt(x(3) + 40, 35));
  EXPECT_TRUE(Near(p.PixelAt(x(4) + 40, 35), Color::Hex(0x0A64D8))) << Show(p.PixelAt(x(4) + 40, 35));
  EXPECT_TRUE(Near(p.PixelAt(x(2) + 40, 35), Color::Hex(0xFFFFFF), 0));
  EXPECT_LE(MaxOpacity(p, 80, 33, 30, 5), 12);

  // A pinned tab: the letter badge centred in its 42 px and no cross.
  EXPECT_TRUE(Near(p.PixelAt(92, 22), Color::Hex(0x0A64D8), 10)) << Show(p.PixelAt(92, 22));
  EXPECT_GT(CountNear(p, 93, 16, 12, 12, Color::Hex(0xFFFFFF)), 4);  // the white "A"
  EXPECT_LE(MaxOpacity(p, 108, 12, 10, 18), 12);

  // Loading rings: the accent arc from the top, the rest faint; 40 % on the
  // pinned tab, the 3 % minimum on a tab that reported nothing.
  EXPECT_GT(CountNear(p, 136, 13, 18, 9, Color::Hex(0x0A64D8), 60), 8);
  EXPECT_EQ(CountNear(p, 136, 23, 8, 9, Color::Hex(0x0A64D8)), 0);  // the lower left quarter
  EXPECT_GT(CountNear(p, 136, 23, 8, 9, Color::Hex(0xD6DBE3), 25), 4);
  const int ring6 = x(6) + 10;
  EXPECT_GT(CountNear(p, ring6 + 8, 13, 4, 3, Color::Hex(0x0A64D8), 60), 0);
  EXPECT_EQ(CountNear(p, ring6 + 11, 13, 7, 18, Color::Hex(0x0A64D8), 60), 0);

  // Titles: ink on the others, the muted colour on the sleeping tab (after
  // its moon), and a long title stops before the cross with an ellipsis.
  EXPECT_GT(CountNear(p, x(2) + 36, 14, 60, 14, Color::Hex(0x1D1D1F)), 20);
  EXPECT_GT(CountNear(p, x(5) + 36, 14, 80, 14, Theme::Mut(), 20), 20);
  EXPECT_EQ(CountNear(p, x(5) + 36, 14, 80, 14, Color::Hex(0x1D1D1F), 20), 0);
  EXPECT_GT(CountNear(p, x(7) + 36, 14, 70, 14, Color::Hex(0x1D1D1F)), 20);
  EXPECT_LE(MaxOpacity(p, x(7) + 110, 14, 6, 14), 12);

  // The information sign on the program's own page, a cross on every unpinned tab.
  EXPECT_GT(CountNear(p, x(5) + 10, 12, 18, 20, Color::Hex(0x5C6678)), 10);
  for (int i = 2; i < 8; ++i) EXPECT_GT(CountNear(p, x(i) + 118, 17, 8, 8, Color::Hex(0x5C6678)), 4) << i;

  // The hover fill behind the hovered cross darkens its box.
  EXPECT_LT(p.PixelAt(x(3) + 122, 30).Red() + 4, p.PixelAt(x(3) + 110, 30).Red());

  // The plus after the last tab and the overview grid.
  const int plus = x(8);
  EXPECT_GT(CountNear(p, plus + 14, 15, 13, 13, kPlusLight), 8);
  EXPECT_GT(CountNear(p, kWidth - 36, 11, 22, 22, Color::Hex(0x5C6678)), 20);
  EXPECT_EQ(CountNear(p, kWidth - 120, 9, 66, 24, Color::Hex(0x4F46E5)), 0);

  // In a private window the badge lies over whatever is there: here the last tab's cross.
  Scene private_scene = scene;
  private_scene.is_private = true;
  const Picture q = Painted(private_scene, 0, "strip_private");
  EXPECT_TRUE(Near(q.PixelAt(kWidth - 115, 12), Color::Hex(0x4F46E5), 0)) << Show(q.PixelAt(kWidth - 115, 12));
  EXPECT_GT(CountNear(q, kWidth - 110, 12, 46, 18, Color::Hex(0xFFFFFF)), 15);  // "Privé"
  EXPECT_EQ(CountNear(q, x(7) + 118, 17, 8, 8, Color::Hex(0x5C6678)), 0);
  EXPECT_GT(CountNear(q, kWidth - 36, 11, 22, 22, Color::Hex(0x5C6678)), 20);
}

TEST_F(TabStripPaintTest, TabsInTheDarkLook) {
  const Scene scene = Mixed();
  const Picture p = Painted(scene, 1, "strip_dark");
  auto x = [](int i) { return 170 + (i - 2) * 141; };
  EXPECT_TRUE(Near(p.PixelAt(x(2) + 70, 36), Color::Hex(0x3A3B42), 0)) << Show(p.PixelAt(x(2) + 70, 36));
  EXPECT_TRUE(Near(p.PixelAt(x(7) + 70, 36), Color::Hex(0xFFFFFF, 9), 1)) << Show(p.PixelAt(x(7) + 70, 36));
  EXPECT_TRUE(Near(p.PixelAt(x(3) + 70, 31), Color::Hex(0xFFFFFF, 42), 3)) << Show(p.PixelAt(x(3) + 70, 31));
  EXPECT_TRUE(Near(p.PixelAt(x(4) + 40, 35), Color::Hex(0x4C9BFF))) << Show(p.PixelAt(x(4) + 40, 35));
  EXPECT_TRUE(Near(p.PixelAt(x(3) + 40, 35), Color::Hex(0xFF453A)));  // group colours stay
  EXPECT_GT(CountNear(p, 136, 13, 18, 9, Color::Hex(0x4C9BFF), 60), 8);
  EXPECT_GT(CountNear(p, 136, 23, 8, 9, Color::Hex(0x4A4C55), 25), 4);
  EXPECT_GT(CountNear(p, x(2) + 36, 14, 60, 14, Color::Hex(0xF2F2F6)), 20);
  EXPECT_GT(CountNear(p, x(5) + 36, 14, 80, 14, Color::Hex(0x9C9CA6), 20), 20);
  EXPECT_GT(CountNear(p, x(3) + 118, 17, 8, 8, Color::Hex(0xB4BACB)), 4);
  EXPECT_EQ(CountNear(p, x(3) + 118, 17, 8, 8, Color::Hex(0x5C6678), 20), 0);
  EXPECT_GT(CountNear(p, kWidth - 36, 11, 22, 22, Color::Hex(0xB4BACB)), 20);
}

TEST_F(TabStripPaintTest, AnOverflowingStripShowsItsArrowsFadedWhereTheyCannotScroll) {
  // 20 unpinned tabs from 98: 12 of 70 px in view, arrows from 938, the plus at 1022.
  for (double mix : {0.0, 1.0}) {
    const Color ink = mix == 0 ? Color::Hex(0x5C6678) : Color::Hex(0xB4BACB);
    const Scene first = Overflowing(0, "right");
    const Picture p = Painted(first, mix, mix == 0 ? "overflow_light" : "overflow_dark");
    EXPECT_EQ(Strong(p, 938, 14, 28, 14), 0);  // the left arrow cannot scroll back: faded
    EXPECT_GT(MaxOpacity(p, 938, 14, 28, 14), 60);
    EXPECT_GT(Strong(p, 966, 14, 28, 14), 4);
    EXPECT_GT(CountNear(p, 994, 17, 28, 9, ink), 4);  // the list chevron
    EXPECT_GT(p.PixelAt(966 + 4, 12).Opacity(), 10);  // hover fill of the right arrow
    EXPECT_EQ(p.PixelAt(938 + 4, 12).Opacity(), 0);
    EXPECT_GT(CountNear(p, 1022 + 14, 15, 13, 13, mix == 0 ? kPlusLight : kPlusDark), 8);
    EXPECT_GT(MaxOpacity(p, 98 + 11 * 70 + 30, 30, 10, 6), 0);  // the twelfth tab in view
    EXPECT_EQ(MaxOpacity(p, 98 + 12 * 70 - 4, 0, 4, 40), 0);     // and nothing after it

    // At the far end the right arrow is faded and shows no hover.
    const Picture end = Painted(Overflowing(10, "right"), mix, "overflow_end");
    EXPECT_GT(CountNear(end, 938, 14, 28, 14, ink), 4);
    EXPECT_EQ(Strong(end, 966, 8, 28, 26), 0);
    EXPECT_LT(end.PixelAt(966 + 4, 12).Opacity(), 1);
    // A hovered arrow with the level at 0 has no fill yet.
    Scene fading = Overflowing(5, "left");
    fading.level = 0;
    EXPECT_EQ(Painted(fading, mix, "overflow_fade").PixelAt(938 + 4, 12).Opacity(), 0);
  }
}

TEST_F(TabStripPaintTest, ADraggedTabIsHeldOnTheStripAndPaintedUnderTheTabsAfterIt) {
  std::vector<bool> pins(3, false);
  Scene scene{TabStripGeometry(kWidth, 6, pins, 0)};
  for (const char* title : {"Un", "Deux", "Trois"}) scene.tabs.push_back(Page(title, "x.test"));
  scene.current = 0;
  scene.drag_active = true;
  scene.drag_index = 2;
  scene.drag_x = 5000;
  const Picture right = Painted(scene, 0, "drag_right");
  EXPECT_TRUE(Near(right.PixelAt(1100 - 230 + 30, 38), Color::Hex(0x000000, 11), 1));
  EXPECT_EQ(right.PixelAt(1100 - 230 + 228, 38).Opacity(), 0);  // 4 px before the strip's end
  EXPECT_EQ(right.PixelAt(466 + 100, 38).Opacity(), 0);         // its own slot is empty

  scene.drag_x = -300;
  scene.drag_index = 0;
  scene.current = 1;
  const Picture left = Painted(scene, 0, "drag_left");
  EXPECT_TRUE(Near(left.PixelAt(2, 30), Color::Hex(0x000000, 11), 1));
  // The tab after it paints over it where they overlap: the current tab's capsule.
  scene.drag_x = 200;
  const Picture over = Painted(scene, 0, "drag_over");
  EXPECT_TRUE(Near(over.PixelAt(300, 38), Color::Hex(0xFFFFFF), 0));
}

TEST_F(TabStripPaintTest, AnEmptyStripShowsOnlyThePlusTheBadgeAndTheOverviewButton) {
  Scene scene{TabStripGeometry(kWidth, 6, {}, 0)};
  scene.is_private = true;
  scene.hover = "plus";
  const Picture p = Painted(scene, 0, "empty");
  EXPECT_GT(CountNear(p, 6 + 14, 15, 13, 13, kPlusLight), 8);
  EXPECT_NEAR(p.PixelAt(6 + 9, 12).Opacity(), 17, 1);  // the hover fill: #1C2030 at 17/255
  EXPECT_LT(p.PixelAt(6 + 9, 12).Red(), 60);
  EXPECT_EQ(MaxOpacity(p, 50, 0, kWidth - 180, kHeight), 0);
  EXPECT_TRUE(Near(p.PixelAt(kWidth - 115, 12), Color::Hex(0x4F46E5), 0));
}

}  // namespace

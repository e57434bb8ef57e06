// Where the bars and the tab views go, without a display.
#include "tabs/tab_layout.h"

#include <gtest/gtest.h>

#include "window/chrome_rules.h"

namespace {

using platform::Rect;
using TabLayout::WindowState;

// A browser window of 1000 by 700. The content top comes from ChromeRules and is not typed in, so
// these tests also notice when the bar rules and the layout stop agreeing.
WindowState Browser(bool fav_bar, bool pdf_bar) {
  WindowState w;
  w.width = 1000;
  w.height = 700;
  w.fav_bar_setting = fav_bar;
  w.pdf_bar = pdf_bar;
  w.content_top = ChromeRules::ContentTop(false, fav_bar, pdf_bar, false);
  return w;
}

TEST(TabLayoutTest, TheBarsForEachCombination) {
  struct Case {
    bool web_app, fav_bar, pdf_bar;
    bool fav_shown, pdf_shown;
    int pdf_top, find_field, find_button, layers;
  };
  // In the browser rows the content top is 78, plus 30 for the favourites bar and 34 for the PDF
  // bar: 78 + 30 + 34 = 142. The find field sits 4 below it, the find button 3 below, and the
  // layers are as high as the content top. In a web app the content starts at 0, whatever the two
  // settings say.
  for (const Case& c : {Case{false, false, false, false, false, 78, 82, 81, 78},
                        Case{false, true, false, true, false, 108, 112, 111, 108},
                        Case{false, false, true, false, true, 78, 116, 115, 112},
                        Case{false, true, true, true, true, 108, 146, 145, 142},
                        Case{true, true, true, false, false, 108, 4, 3, 0}}) {
    WindowState w = Browser(c.fav_bar, c.pdf_bar);
    w.web_app = c.web_app;
    // Browser() worked out the top for a normal window, so it has to be computed again once
    // web_app is known.
    w.content_top = ChromeRules::ContentTop(c.web_app, c.fav_bar, c.pdf_bar, false);
    const TabLayout::Bars bars = TabLayout::PlaceBars(w);
    const std::string which = std::to_string(c.web_app) + std::to_string(c.fav_bar) + std::to_string(c.pdf_bar);
    EXPECT_EQ(bars.fav_bar_visible, c.fav_shown) << which;
    EXPECT_EQ(bars.fav_bar_top, 78) << which;
    EXPECT_EQ(bars.pdf_bar_visible, c.pdf_shown) << which;
    EXPECT_EQ(bars.pdf_bar_top, c.pdf_top) << which;
    EXPECT_EQ(bars.find_field_top, c.find_field) << which;
    EXPECT_EQ(bars.find_button_top, c.find_button) << which;
    EXPECT_EQ(bars.layer_height, c.layers) << which;
  }
}

TEST(TabLayoutTest, TabViewsFillTheContentAreaAndHiddenOnesAreParkedFarLeft) {
  const WindowState w = Browser(true, false);
  // The height is what remains under the bars: 700 - 108 = 592. A hidden view keeps its top and
  // size and differs in its left edge alone.
  EXPECT_EQ(TabLayout::TabFrame(w, false), (Rect{0, 108, 1000, 592}));
  EXPECT_EQ(TabLayout::TabFrame(w, true), (Rect{-40000, 108, 1000, 592}));
  WindowState tiny = w;
  // A window lower than its bars would leave 100 - 108 = -8, which is held at 0.
  tiny.height = 100;
  EXPECT_EQ(TabLayout::TabFrame(tiny, false), (Rect{0, 108, 1000, 0}));
}

TEST(TabLayoutTest, ResponsiveModeCentresANarrowerPageAndCutsALargerOneToTheContentArea) {
  WindowState w = Browser(false, false);
  // The left edge is (1000 - 375) / 2 = 312.5, cut to 312. The device height of 667 exceeds the
  // 700 - 78 = 622 available and is cut to that.
  w.responsive_w = 375;
  w.responsive_h = 667;
  EXPECT_EQ(TabLayout::TabFrame(w, false), (Rect{312, 78, 375, 622}));
  // Here the width is the side that is too large: 1280 becomes 1000 with the left edge at 0, while
  // 500 fits and is kept.
  w.responsive_w = 1280;
  w.responsive_h = 500;
  EXPECT_EQ(TabLayout::TabFrame(w, false), (Rect{0, 78, 1000, 500}));
  // Hiding replaces the centred left edge but leaves the device size, so the parked page is still
  // 393 by 500.
  w.responsive_w = 393;
  EXPECT_EQ(TabLayout::TabFrame(w, true), (Rect{-40000, 78, 393, 500}));
  // Below both bars, a taller device is cut to what is left under them.
  w = Browser(true, true);
  // The width fits, so the left edge is (1000 - 820) / 2 = 90, and the height becomes 700 - 142 =
  // 558.
  w.responsive_w = 820;
  w.responsive_h = 1180;
  EXPECT_EQ(TabLayout::TabFrame(w, false), (Rect{90, 142, 820, 558}));
}

}  // namespace

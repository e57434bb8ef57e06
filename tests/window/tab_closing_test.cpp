// Which tab is current after a close, which window takes a dropped tab and
// where a torn-off tab's window opens.
#include "tabs/tab_closing.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;

TEST(TabClosingTest, TheTabCurrentAfterEachKindOfClose) {
  struct Case {
    const char* what;
    int closed, current, remaining, after;
  };
  for (const Case& c : {Case{"left of the current tab", 0, 2, 3, 1},
                        Case{"the current tab, not the last", 1, 1, 3, 1},
                        Case{"the current tab, the last one", 3, 3, 3, 2},
                        Case{"right of the current tab", 3, 1, 3, 1},
                        Case{"the only tab", 0, 0, 0, -1}})
    EXPECT_EQ(TabClosing::CurrentAfterClose(c.closed, c.current, c.remaining), c.after) << c.what;
}

TEST(TabClosingTest, TheDropBandIsTheTop90PixelsOfTheWindow) {
  const Rect w{200, 100, 800, 600};
  EXPECT_TRUE(TabClosing::InDropBand(w, 200, 100));
  EXPECT_TRUE(TabClosing::InDropBand(w, 999, 189));
  EXPECT_FALSE(TabClosing::InDropBand(w, 500, 190));
  EXPECT_FALSE(TabClosing::InDropBand(w, 1000, 120));
  EXPECT_FALSE(TabClosing::InDropBand(w, 199, 120));
  EXPECT_FALSE(TabClosing::InDropBand(w, 500, 99));
}

TEST(TabClosingTest, TheFirstWindowOfTheSamePrivacyUnderThePointTakesTheTab) {
  const std::vector<TabClosing::DropWindow> windows = {
      {{0, 0, 500, 400}, true},       // private, under the point
      {{100, 20, 600, 400}, false},   // normal, under the point
      {{50, 10, 600, 400}, false},    // normal, under the point too, but later
      {{900, 0, 400, 400}, false},    // elsewhere
  };
  EXPECT_EQ(TabClosing::DropTarget(windows, 300, 50, false), 1);
  EXPECT_EQ(TabClosing::DropTarget(windows, 300, 50, true), 0);
  EXPECT_EQ(TabClosing::DropTarget(windows, 60, 50, false), 2);
  EXPECT_EQ(TabClosing::DropTarget(windows, 60, 50, true), 0);
  EXPECT_EQ(TabClosing::DropTarget(windows, 950, 30, true), -1);
  EXPECT_EQ(TabClosing::DropTarget(windows, 300, 300, false), -1);
  EXPECT_EQ(TabClosing::DropTarget({}, 300, 50, false), -1);
}

TEST(TabClosingTest, ATornOffTabOpensNearThePointWithTheSourceWindowsSize) {
  EXPECT_EQ(TabClosing::NewWindowFrame(700, 400, {1000, 700}), (Rect{560, 380, 1000, 700}));
  EXPECT_EQ(TabClosing::NewWindowFrame(60, 10, {900, 650}), (Rect{0, 30, 900, 650}));
  EXPECT_EQ(TabClosing::NewWindowFrame(140, 50, {900, 650}), (Rect{0, 30, 900, 650}));
}

}  // namespace

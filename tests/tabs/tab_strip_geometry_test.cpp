// Where the tabs lie on the strip, what lies under a point, and where a dragged tab goes.
#include "tabs/tab_strip_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// pinned pinned tabs followed by unpinned others.
TabStripGeometry Strip(int width, int pad, int pinned, int unpinned, int first = 0) {
  std::vector<bool> pins(static_cast<std::size_t>(pinned), true);
  pins.resize(static_cast<std::size_t>(pinned + unpinned), false);
  return TabStripGeometry(width, pad, pins, first);
}

TEST(TabStripGeometryTest, TheWorkedStripOf1100WithTwoPinnedTabs) {
  struct Case {
    int unpinned;
    bool overflowing;
    int width, visible, region_right, plus;
  };
  // 1100 − 78 − 2 × 46 − 84 = 846 px for the unpinned tabs.
  for (const Case& c : {Case{1, false, 230, 1, 1058, 400}, Case{10, false, 84, 10, 1058, 1010},
                        Case{12, false, 70, 12, 1058, 1010}, Case{13, true, 76, 10, 938, 1022},
                        Case{40, true, 76, 10, 938, 1022}}) {
    const TabStripGeometry s = Strip(1100, 78, 2, c.unpinned);
    SCOPED_TRACE(c.unpinned);
    EXPECT_EQ(s.Overflowing(), c.overflowing);
    EXPECT_EQ(s.RegionLeft(), 170);
    EXPECT_EQ(s.RegionRight(), c.region_right);
    EXPECT_EQ(s.TabWidth(), c.width);
    EXPECT_EQ(s.VisibleCount(), c.visible);
    EXPECT_EQ(s.PlusX(), c.plus);
    EXPECT_EQ(s.TabX(0), 78);
    EXPECT_EQ(s.TabX(1), 124);
    EXPECT_EQ(s.TabW(1), 46);
    EXPECT_EQ(s.TabX(2), 170);
    EXPECT_EQ(s.TabW(2), c.width);
    EXPECT_EQ(s.TabX(3), 170 + c.width);
  }
}

TEST(TabStripGeometryTest, EdgesWithFewTabs) {
  // Only pinned tabs: never overflowing, the width as for one tab.
  const TabStripGeometry pinned_only = Strip(1100, 78, 3, 0);
  EXPECT_FALSE(pinned_only.Overflowing());
  EXPECT_EQ(pinned_only.TabWidth(), 230);
  EXPECT_EQ(pinned_only.VisibleCount(), 1);
  EXPECT_EQ(pinned_only.PlusX(), 78 + 3 * 46);
  EXPECT_EQ(pinned_only.TabW(3), 230);  // outside the tabs: an unpinned slot

  // No tab at all: the plus at the inset, no slot under any point.
  const TabStripGeometry none = Strip(800, 6, 0, 0);
  EXPECT_EQ(none.TabSlotAt(100), -1);
  EXPECT_EQ(none.PlusX(), 6);
  EXPECT_FALSE(none.TabVisible(0));

  // A strip too narrow for its inset still overflows and shows one tab.
  const TabStripGeometry narrow = Strip(150, 6, 0, 2);
  EXPECT_TRUE(narrow.Overflowing());
  EXPECT_EQ(narrow.VisibleCount(), 1);
  EXPECT_EQ(narrow.TabWidth(), 70);
}

TEST(TabStripGeometryTest, ScrollingKeepsTheFirstShownTabInRangeAndRevealsTabsAtEitherEnd) {
  // 20 unpinned tabs after 2 pinned: 10 shown, the first shown from 0 to 10.
  const TabStripGeometry s = Strip(1100, 78, 2, 20, 4);
  EXPECT_EQ(s.EffFirst(), 4);
  EXPECT_FALSE(s.TabVisible(2 + 3));
  EXPECT_TRUE(s.TabVisible(2 + 4));
  EXPECT_TRUE(s.TabVisible(2 + 13));
  EXPECT_FALSE(s.TabVisible(2 + 14));
  EXPECT_TRUE(s.TabVisible(0));
  EXPECT_EQ(s.TabX(2 + 4), 170);
  EXPECT_EQ(s.TabX(2 + 3), 170 - 76);  // scrolled out to the left
  EXPECT_TRUE(s.CanScrollBack());
  EXPECT_TRUE(s.CanScrollOn());

  EXPECT_EQ(s.ScrolledFirst(-3), 1);
  EXPECT_EQ(s.ScrolledFirst(-9), 0);
  EXPECT_EQ(s.ScrolledFirst(5), 9);
  EXPECT_EQ(s.ScrolledFirst(50), 10);
  EXPECT_EQ(Strip(1100, 78, 2, 20, -7).EffFirst(), 0);
  EXPECT_EQ(Strip(1100, 78, 2, 20, 99).EffFirst(), 10);
  EXPECT_FALSE(Strip(1100, 78, 2, 20, 0).CanScrollBack());
  EXPECT_FALSE(Strip(1100, 78, 2, 20, 10).CanScrollOn());

  struct Reveal {
    int index, first;
  };
  for (const Reveal& r : {Reveal{2 + 1, 1}, Reveal{2 + 4, 4}, Reveal{2 + 13, 4}, Reveal{2 + 14, 5},
                          Reveal{2 + 19, 10}, Reveal{0, 4}, Reveal{-1, 4}, Reveal{22, 4}})
    EXPECT_EQ(s.RevealedFirst(r.index), r.first) << r.index;

  // A strip that fits leaves the field alone and reads it as 0; overflowing
  // again, the old value is held to the new range.
  const TabStripGeometry fits = Strip(1100, 78, 2, 8, 7);
  EXPECT_EQ(fits.EffFirst(), 0);
  EXPECT_EQ(fits.RevealedFirst(9), 7);
  EXPECT_EQ(fits.ScrolledFirst(1), 7);
  EXPECT_EQ(Strip(1100, 78, 2, 13, 7).EffFirst(), 3);
}

TEST(TabStripGeometryTest, PartsUnderThePointer) {
  // 1 pinned tab at 6, unpinned tabs of 230 from 52 (no overflow).
  const TabStripGeometry fits = Strip(1000, 6, 1, 2);
  ASSERT_EQ(fits.TabWidth(), 230);
  // 14 unpinned tabs in 1000 px overflow: arrows from 838.
  const TabStripGeometry over = Strip(1000, 6, 0, 14);
  ASSERT_TRUE(over.Overflowing());
  ASSERT_EQ(over.RegionRight(), 838);
  struct Case {
    const TabStripGeometry* strip;
    int x, y;
    const char* part;
  };
  for (const Case& c : {
           Case{&fits, 500, 1, ""},          Case{&fits, 500, 41, ""},        Case{&fits, 958, 20, "overview"},
           Case{&fits, 957, 20, ""},         Case{&fits, 6, 20, "tab:0"},     Case{&fits, 47, 20, "tab:0"},
           Case{&fits, 48, 20, ""},          // the gap after a pinned tab
           Case{&fits, 52, 2, "tab:1"},      Case{&fits, 52 + 199, 40, "tab:1"},
           Case{&fits, 52 + 200, 20, "close:1"}, Case{&fits, 52 + 225, 20, "close:1"},
           Case{&fits, 52 + 226, 20, ""},    Case{&fits, 282, 20, "tab:2"},   Case{&fits, 512, 20, "plus"},
           Case{&fits, 547, 20, "plus"},     Case{&fits, 548, 20, ""},        Case{&over, 838, 20, "left"},
           Case{&over, 866, 20, "right"},    Case{&over, 894, 20, "list"},    Case{&over, 921, 20, "list"},
           Case{&over, 922, 20, "plus"},     Case{&over, 801, 20, "close:10"},
           Case{&over, 800, 20, "tab:10"},   Case{&over, 830, 20, ""},
       }) {
    EXPECT_EQ(c.strip->PartAt(c.x, c.y, 40), c.part) << c.x << "," << c.y;
  }
}

TEST(TabStripGeometryTest, ADraggedTabStaysInItsBlockAndAmongTheTabsInView) {
  // Pinned 0..1 at 6 and 52; unpinned 2..4 from 98, 230 wide.
  const TabStripGeometry s = Strip(1000, 6, 2, 3);
  struct Case {
    int dragged, x, target;
  };
  for (const Case& c : {Case{3, 0, 2}, Case{3, 60, 2}, Case{3, 400, 3}, Case{3, 600, 4}, Case{3, 2000, 4},
                        Case{0, 2000, 1}, Case{1, 0, 0}, Case{1, 30, 0}, Case{0, 51, 0}, Case{0, 60, 1}})
    EXPECT_EQ(s.ReorderTarget(c.dragged, c.x), c.target) << c.dragged << " to " << c.x;

  // Overflowing, scrolled to show unpinned tabs 3..13: the places in view are 1 + 3 to 1 + 13.
  const TabStripGeometry over = Strip(1000, 6, 1, 20, 3);
  ASSERT_EQ(over.EffFirst(), 3);
  ASSERT_EQ(over.VisibleCount(), 11);
  EXPECT_EQ(over.ReorderTarget(8, -50), 4);
  EXPECT_EQ(over.ReorderTarget(8, 60), 4);
  EXPECT_EQ(over.ReorderTarget(8, 999), 14);
  EXPECT_EQ(over.ReorderTarget(0, 999), 0);
}

}  // namespace

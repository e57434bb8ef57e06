// What presses, drags, wheel turns and picks in the all-tabs menu mean on the strip.
#include "tabs/tab_strip_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TabStripMouse::PressKind;

// The resize keeps the pins already set and appends unpinned entries, so pinned tabs come first.
// The inset is fixed at 6 px, and first counts among the unpinned tabs only.
TabStripGeometry Strip(int width, int pinned, int unpinned, int first = 0) {
  std::vector<bool> pins(static_cast<std::size_t>(pinned), true);
  pins.resize(static_cast<std::size_t>(pinned + unpinned), false);
  return TabStripGeometry(width, 6, pins, first);
}

// Gives each kind a word so that a failed case reads clearly. A value outside the list gives "?",
// which no case expects, so it fails.
const char* Name(PressKind kind) {
  switch (kind) {
    case PressKind::Overview: return "overview";
    case PressKind::ScrollBack: return "back";
    case PressKind::ScrollOn: return "on";
    case PressKind::List: return "list";
    case PressKind::TabMenu: return "menu";
    case PressKind::Close: return "close";
    case PressKind::Select: return "select";
    case PressKind::Plus: return "plus";
    case PressKind::Blank: return "blank";
  }
  return "?";
}

TEST(TabStripMouseTest, APressActsByTheFirstRuleThatHolds) {
  // One pinned tab at 6 (42 painted), two of 230 from 52; plus at 512.
  const TabStripGeometry fits = Strip(1000, 1, 2);
  // 8 unpinned tabs in 550 px: 5 in view from 6, arrows from 388.
  const TabStripGeometry five = Strip(550, 0, 8);
  // The expected arrow positions and steps are worked out for these counts, so a different layout
  // stops the test here. The 382 px from 6 to 388 hold five tabs of at least 70 px.
  ASSERT_EQ(five.VisibleCount(), 5);
  // 3 unpinned tabs in 250 px: 1 in view, arrows from 88.
  const TabStripGeometry one = Strip(250, 0, 3);
  ASSERT_EQ(one.VisibleCount(), 1);
  // index is -1 where the press names no tab. step is 0 except on the arrows: 2 with five tabs in
  // view, and still 1 with a single one.
  struct Case {
    const TabStripGeometry* strip;
    int x;
    TabStripMouse::Button button;
    const char* kind;
    int index, step;
  };
  constexpr TabStripMouse::Button P = TabStripMouse::Button::Primary;
  constexpr TabStripMouse::Button M = TabStripMouse::Button::Middle;
  constexpr TabStripMouse::Button C = TabStripMouse::Button::Contextual;
  for (const Case& c : {
           Case{&fits, 958, P, "overview", -1, 0},
           Case{&fits, 958, C, "blank", -1, 0},  // no overview on a contextual click
           Case{&fits, 10, P, "select", 0, 0},   // a pinned tab has no close zone
           Case{&fits, 47, P, "select", 0, 0},
           Case{&fits, 52 + 200, P, "close", 1, 0},  // 30 before the slot's end
           Case{&fits, 52 + 199, P, "select", 1, 0},  // 31 before
           Case{&fits, 52 + 227, P, "blank", -1, 0},  // the gap between two tabs
           Case{&fits, 100, C, "menu", 1, 0},
           Case{&fits, 52 + 210, C, "menu", 1, 0},  // a contextual click on the cross
           Case{&fits, 10, M, "close", 0, 0},    // the middle button closes a pinned tab too
           Case{&fits, 52 + 100, M, "close", 1, 0},
           Case{&fits, 52 + 227, M, "blank", -1, 0},
           Case{&fits, 520, P, "plus", -1, 0},
           Case{&fits, 520, C, "plus", -1, 0},
           Case{&five, 388, P, "back", -1, 2},
           Case{&five, 416, P, "on", -1, 2},
           Case{&five, 444, P, "list", -1, 0},
           Case{&five, 388, C, "blank", -1, 0},
           Case{&one, 88, P, "back", -1, 1},
           Case{&one, 116, P, "on", -1, 1},
       }) {
    const TabStripMouse::Press press = TabStripMouse::PressAt(*c.strip, c.x, c.button);
    EXPECT_STREQ(Name(press.kind), c.kind) << c.x << " button " << static_cast<int>(c.button);
    EXPECT_EQ(press.index, c.index) << c.x;
    EXPECT_EQ(press.step, c.step) << c.x;
  }
}

TEST(TabStripMouseTest, DragThresholdReorderBandAndTearOffFrame) {
  struct Move {
    int dx, dy;
    bool starts;
  };
  // The cases fit a sum of both distances without their signs, starting at 6: 3 + 3 starts a drag,
  // 5 + 0 and 2 + 3 do not. By straight-line distance (3, 3) would be the shorter move, about 4.2
  // against 5.
  for (const Move& m : {Move{3, 3, true}, Move{5, 0, false}, Move{-3, -3, true}, Move{0, -6, true},
                        Move{2, 3, false}})
    EXPECT_EQ(TabStripMouse::DragStarts(m.dx, m.dy), m.starts) << m.dx << "," << m.dy;

  // The band reaches from 10 px above the strip to 20 px below its 40 px height, both ends
  // included.
  EXPECT_TRUE(TabStripMouse::Reorders(60, 40));
  EXPECT_FALSE(TabStripMouse::Reorders(61, 40));
  EXPECT_TRUE(TabStripMouse::Reorders(-10, 40));
  EXPECT_FALSE(TabStripMouse::Reorders(-11, 40));

  struct Release {
    int x, y;
    bool torn;
  };
  // The tab stays attached up to 40 px past either side, 20 px above and 30 px below. This frame
  // is larger than the reorder band, so at y 61 to 70 the tab neither reorders nor tears off.
  for (const Release& r : {Release{500, 70, false}, Release{500, 71, true}, Release{500, -20, false},
                           Release{500, -21, true}, Release{-40, 20, false}, Release{-41, 20, true},
                           Release{1040, 20, false}, Release{1041, 20, true}, Release{-41, -500, true}})
    EXPECT_EQ(TabStripMouse::TearsOff(r.x, r.y, 1000, 40), r.torn) << r.x << "," << r.y;
}

TEST(TabStripMouseTest, EveryWheelEventScrollsOneTabAlongItsDominantAxis) {
  struct Turn {
    int dx, dy, scroll;
  };
  // The larger distance gives the direction and its size does not matter: (-4, 1) scrolls -1. On a
  // tie dy decides, as (-2, 2) scrolls 1.
  for (const Turn& t : {Turn{3, -1, 1}, Turn{-2, 2, 1}, Turn{0, -1, -1}, Turn{-4, 1, -1}, Turn{0, 0, 0}}) {
    const TabStripMouse::WheelResult r = TabStripMouse::WheelTurn(0, t.dx, t.dy);
    EXPECT_EQ(r.scroll, t.scroll) << t.dx << "," << t.dy;
    EXPECT_EQ(r.travel, 0);
  }
  // Travel left over from before counts.
  EXPECT_EQ(TabStripMouse::WheelTurn(0.5, 0, 0).travel, 0.5);
  // -0.5 left over plus 1 makes 0.5, short of a whole tab, so nothing scrolls.
  EXPECT_EQ(TabStripMouse::WheelTurn(-0.5, 1, 0).scroll, 0);
}

TEST(TabStripMouseTest, TwoPressesOnEmptyStripWithinFourTenthsOfASecondAreADoublePress) {
  // Times are in microseconds, the new press first and the previous one second. Exactly 0.4 s is
  // already too late.
  const std::int64_t t = 5'000'000'000;
  EXPECT_TRUE(TabStripMouse::IsDoublePress(t + 390'000, t));
  EXPECT_FALSE(TabStripMouse::IsDoublePress(t + 400'000, t));
  EXPECT_FALSE(TabStripMouse::IsDoublePress(t, 0));  // after a zoom, or never
  // Only 0.1 s apart, yet no double press: a previous time of 0 means there was none.
  EXPECT_FALSE(TabStripMouse::IsDoublePress(100'000, 0));
}

TEST(TabStripMouseTest, AllTabsMenuCaptionsAndTags) {
  const std::string fifty_six(56, 'a');
  EXPECT_EQ(TabStripMouse::ListCaption(fifty_six, ""), fifty_six);
  EXPECT_EQ(TabStripMouse::ListCaption(fifty_six + "b", ""), fifty_six + "…");
  // The 56-character limit holds for the title alone; the text before it is not counted.
  EXPECT_EQ(TabStripMouse::ListCaption(fifty_six + "b", "Travail"), "Travail · " + fifty_six + "…");
  std::string accents;
  // In UTF-8 these 56 characters take 112 bytes, so a limit in bytes would cut the title.
  for (int i = 0; i < 56; ++i) accents += "é";
  EXPECT_EQ(TabStripMouse::ListCaption(accents, ""), accents);  // characters, not bytes
  EXPECT_EQ(TabStripMouse::ListCaption(accents + "è", ""), accents + "…");

  EXPECT_EQ(TabStripMouse::ListTag(7), "tabgo:7");
  struct Tag {
    const char* tag;
    int index;
  };
  // The prefix matches in either case and only digits may follow. A sign, a trailing letter, no
  // digits or a number too large for an int gives -1.
  for (const Tag& t : {Tag{"tabgo:0", 0}, Tag{"tabgo:12", 12}, Tag{"TabGo:3", 3}, Tag{"tabgo:", -1},
                       Tag{"tabgo:-1", -1}, Tag{"tabgo:1x", -1}, Tag{"go:1", -1}, Tag{"tabgo:99999999999", -1}})
    EXPECT_EQ(TabStripMouse::ListIndexOf(t.tag), t.index) << t.tag;
}

}  // namespace

// The toolbar row's arithmetic: which items fit, where every tool and capsule goes.
#include "toolbar/toolbar_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using List = std::vector<std::string>;
using ToolbarLayout::Compute;
using ToolbarLayout::Input;
using ToolbarLayout::Result;

// Turns the placed tools into a lookup by id. Reading a missing id with [] would add it with the
// value 0, so the tests ask for absent tools with count().
std::map<std::string, int> Lefts(const Result& r) {
  std::map<std::string, int> lefts;
  for (const ToolbarLayout::Placed& p : r.tools) lefts[p.id] = p.left;
  return lefts;
}

TEST(ToolbarLayoutTest, WideWindowPlacesEveryToolAroundTheCapsule) {
  // The input is the width, the items, the key flag and the reader flag.
  const Result r = Compute({1100, {"nav", "home", "addr"}, false, false});
  std::map<std::string, int> at = Lefts(r);
  EXPECT_TRUE(r.hidden.empty());
  EXPECT_EQ(at["back"], 13);
  EXPECT_EQ(at["forward"], 51);
  EXPECT_EQ(r.div_x, std::vector<int>{49});
  EXPECT_EQ(at["home"], 96);
  EXPECT_EQ(r.addr_l, 136);
  // The capsule takes what the two sides leave: it ends at 136 + 836 = 972, 8 before the
  // right-hand group at 980, which ends 10 before the window's edge.
  EXPECT_EQ(r.addr_w, 836);
  EXPECT_EQ(r.security_left, 143);
  EXPECT_EQ(r.field_left, 174);
  EXPECT_EQ(r.field_width, 730);
  EXPECT_EQ(at["reload"], 908);
  EXPECT_EQ(at["star"], 938);
  EXPECT_EQ(at["favhub"], 984);
  EXPECT_EQ(at["download"], 1018);
  EXPECT_EQ(at["more"], 1052);
  EXPECT_EQ(at.count("overflow"), 0u);
  EXPECT_EQ(at.count("key"), 0u);
  EXPECT_EQ(at.count("reader"), 0u);
  EXPECT_EQ(r.cap_l, (std::vector<int>{10, 96, 980}));
  EXPECT_EQ(r.cap_w, (std::vector<int>{78, 32, 110}));

  const Result both = Compute({1100, {"nav", "home", "addr"}, true, true});
  at = Lefts(both);
  EXPECT_EQ(at["key"], 878);
  EXPECT_EQ(at["reload"], 908);
  EXPECT_EQ(at["star"], 938);
  EXPECT_EQ(at["reader"], 172);
  EXPECT_EQ(both.field_left, 202);
  // The reader moves the field's start by 28 and the key takes 30 at its end: 730 - 58 = 672.
  EXPECT_EQ(both.field_width, 672);
}

TEST(ToolbarLayoutTest, NarrowWindowTakesOutTheRightGroupFirstAndShowsTheOverflowButton) {
  const Result r = Compute({640, {"nav", "home", "pwd", "zoom", "addr", "share", "print", "dark"}, false, false});
  std::map<std::string, int> at = Lefts(r);
  // Hidden kinds are listed in bar order, whatever the order in which they were taken out.
  EXPECT_EQ(r.hidden, (List{"pwd", "zoom", "share", "print", "dark"}));
  EXPECT_EQ(at["back"], 13);
  EXPECT_EQ(at["home"], 96);
  EXPECT_EQ(at["overflow"], 480);
  // The overflow capsule comes last in the list although it stands left of the group at 520.
  EXPECT_EQ(r.cap_l, (std::vector<int>{10, 96, 520, 480}));
  EXPECT_EQ(r.addr_l, 136);
  EXPECT_EQ(r.addr_w, 336);
  EXPECT_EQ(r.field_left, 174);
  EXPECT_EQ(r.field_width, 230);
  EXPECT_EQ(at["reload"], 408);
  EXPECT_EQ(at["star"], 438);
  for (const char* gone : {"pwd", "zoomout", "zoomin", "share", "print", "dark"}) EXPECT_EQ(at.count(gone), 0u);

  const Result alone = Compute({640, {"addr"}, false, false});
  EXPECT_EQ(alone.addr_l, 10);
  EXPECT_EQ(alone.addr_w, 502);
  EXPECT_EQ(alone.security_left, 17);
  EXPECT_EQ(alone.field_left, 48);
  EXPECT_EQ(alone.field_width, 396);
}

TEST(ToolbarLayoutTest, FitLoopTakesOutOneTwoOrAllOptionalItems) {
  struct Case {
    int width;
    List items;
    bool key;
    List hidden;
    int addr_l;
  };
  // Expected values follow from a sum: 10 at the left, 40 for a single tool, 86 for a pair, 320
  // for the least capsule, 30 more with the key, and 128 for the right-hand group. Nav, home and
  // addr need 10 + 86 + 40 + 320 + 128 = 584. At 623 with share, 624 is too much; taking out share
  // adds the overflow button's 40 and stays at 624, so home goes too and 584 fits.
  const Case cases[] = {
      {584, {"nav", "home", "addr"}, false, {}, 136},  // exactly the needed width keeps all
      {583, {"nav", "home", "addr"}, false, {"nav", "home"}, 10},  // one out gains nothing
      {664, {"nav", "home", "addr", "share", "print"}, false, {}, 136},
      // The overflow button costs 40: the key tool takes out two single tools...
      {664, {"nav", "home", "addr", "share", "print"}, true, {"share", "print"}, 136},
      // ...or one pair.
      {670, {"nav", "home", "addr", "zoom"}, true, {"zoom"}, 136},
      {560, {"home", "nav", "addr"}, false, {"nav"}, 50},
      {624, {"nav", "home", "addr", "share"}, false, {}, 136},
      {623, {"nav", "home", "addr", "share"}, false, {"home", "share"}, 96},
      {300, {"nav", "home", "addr", "dark"}, false, {"nav", "home", "dark"}, 10},
  };
  for (const Case& c : cases) {
    const Result r = Compute({c.width, c.items, c.key, false});
    EXPECT_EQ(r.hidden, c.hidden) << c.width;
    EXPECT_EQ(r.addr_l, c.addr_l) << c.width;
  }
  const Result shared = Compute({664, {"nav", "home", "addr", "share", "print"}, true, false});
  // Capsule from 136 to 496, then 8 to the overflow button at 504.
  EXPECT_EQ(shared.addr_w, 360);
  const Result right = Compute({1100, {"nav", "addr", "share"}, false, false});
  EXPECT_EQ(Lefts(right)["share"], 1100 - 128 - 32);  // 8 before the right-hand capsule
}

TEST(ToolbarLayoutTest, TooNarrowAWindowKeepsTheLeastCapsuleAndField) {
  // With nav out, 200 - 10 - 40 - 128 leaves 22 for the capsule. The lower limits of 120 and 60
  // apply instead, so neither width can shrink to nothing or turn negative.
  const Result r = Compute({200, {"nav", "addr"}, true, true});
  EXPECT_EQ(r.hidden, List{"nav"});
  EXPECT_EQ(r.addr_w, 120);
  EXPECT_EQ(r.field_width, 60);
}

}  // namespace

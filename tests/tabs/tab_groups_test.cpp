// Tab groups without a display: their colours, their names and where a tab
// that joins one goes.
#include "tabs/tab_groups.h"

#include <gtest/gtest.h>

#include "support/stand_in_tab_window.h"

namespace {

using platform::Color;
using testsupport::StandInTabWindow;

// Number 8 is the grey itself, so 0, 9 and -1, which lie outside 1 to 8, come out in the same
// colour as a group of number 8. The number is printed on failure because two equal colours would
// not tell which row broke.
TEST(TabGroupsTest, EachColourNumberHasItsOpaqueColourAndAnyOtherIsGrey) {
  const std::vector<std::pair<int, std::uint32_t>> cases{{1, 0x0A84FF}, {2, 0xFF453A}, {3, 0xFF9F0A},
                                                         {4, 0xE5B800}, {5, 0x30B955}, {6, 0xBF5AF2},
                                                         {7, 0xFF375F}, {8, 0x8E8E93}, {0, 0x8E8E93},
                                                         {9, 0x8E8E93}, {-1, 0x8E8E93}};
  for (const auto& [number, rgb] : cases) EXPECT_EQ(TabGroups::ColorFor(number), Color::Hex(rgb)) << number;
}

// The argument holds the colour numbers in use, in any order: {2, 3} gives 1 because the search
// starts at 1 and not behind the highest number.
TEST(TabGroupsTest, TheNextColourIsTheFirstFreeOneAndWrapsWhenAllAreUsed) {
  EXPECT_EQ(TabGroups::NextColor({}), 1);
  EXPECT_EQ(TabGroups::NextColor({1}), 2);
  EXPECT_EQ(TabGroups::NextColor({2, 3}), 1);
  EXPECT_EQ(TabGroups::NextColor({1, 2, 3, 4, 5, 6, 7, 8}), 1);
  // With 1 to 8 taken and a ninth entry the answer is 2, where eight entries gave 1, so a full
  // palette does not simply restart at 1.
  EXPECT_EQ(TabGroups::NextColor({8, 7, 6, 5, 4, 3, 2, 1, 9}), 2);
}

class TabGroupsWindowTest : public ::testing::Test {
 protected:
  // Tabs t0 .. t<n-1>, the given ones in groups.
  void Tabs(int n) {
    for (int i = 0; i < n; ++i) window_.Add("t" + std::to_string(i));
  }
  // Sets name and colour on the tab directly, without AssignGroup, so the tab keeps its place and
  // no colour is chosen for it. An empty name with colour 0 takes the tab out of its group.
  void Group(int index, const std::string& name, int color) {
    window_.Tab(index).JoinGroup(name, color);
  }
  StandInTabWindow window_;
};

TEST_F(TabGroupsWindowTest, NewGroupsTakeTheFirstFreeColourAndMembersTheirGroupsColour) {
  Tabs(4);
  TabGroups::AssignGroup(window_, &window_.Tab(0), "  Travail ");
  EXPECT_EQ(window_.Tab(0).GroupName(), "Travail");
  EXPECT_EQ(window_.Tab(0).GroupColor(), 1);
  TabGroups::AssignGroup(window_, &window_.Tab(1), "Loisirs");
  EXPECT_EQ(window_.Tab(1).GroupColor(), 2);
  TabGroups::AssignGroup(window_, &window_.Tab(2), "TRAVAIL");  // the same group
  // Joining moved t2 right behind t0, from index 2 to 1, so the tab is looked up at its new place.
  // The Loisirs tab is now at index 2.
  EXPECT_EQ(window_.StateAt(1)->GroupColor(), 1);
  // The colour 1 freed: the next new group takes it again.
  for (int i = 0; i < 4; ++i)
    if (window_.Tab(i).GroupColor() == 1) Group(i, "", 0);
  // Both Travail members have left by now and Loisirs still holds 2, so the search from 1 finds 1
  // free.
  TabGroups::AssignGroup(window_, &window_.Tab(3), "Courses");
  EXPECT_EQ(window_.Tab(3).GroupColor(), 1);
}

TEST_F(TabGroupsWindowTest, ANinthGroupWrapsToColourOne) {
  Tabs(9);
  // The groups g0 to g7 take the colours 1 to 8, one each, which leaves no free number for the
  // ninth tab.
  for (int i = 0; i < 8; ++i) Group(i, "g" + std::to_string(i), i + 1);
  TabGroups::AssignGroup(window_, &window_.Tab(8), "neuf");
  EXPECT_EQ(window_.Tab(8).GroupColor(), 1);
}

TEST_F(TabGroupsWindowTest, BlankNamesPinnedTabsAndNoTabChangeNothing) {
  Tabs(2);
  window_.Tab(1).Pin(window_.Tab(1).PageURL());
  // The three calls fail for different reasons: a name that is empty once trimmed, a pinned tab,
  // and a null tab. The empty effects list at the end also rules out a repaint of the strip.
  TabGroups::AssignGroup(window_, &window_.Tab(0), "   ");
  TabGroups::AssignGroup(window_, &window_.Tab(1), "Travail");
  TabGroups::AssignGroup(window_, nullptr, "Travail");
  EXPECT_EQ(window_.Tab(0).GroupName(), "");
  EXPECT_EQ(window_.Tab(1).GroupName(), "");
  EXPECT_TRUE(window_.effects.empty());
}

TEST_F(TabGroupsWindowTest, AJoiningTabGoesRightBehindTheGroupsLastOtherMember) {
  struct Case {
    std::vector<int> members;  // indexes already in the group
    int tab;
    std::vector<std::string> order;
  };
  // Places are counted after the tab has left its old one. In the first row t0 leaves, the member
  // t3 slides from 3 to 2, and t0 lands at 3. In the second t5 comes from the right, t3 stays at
  // 3, and t5 lands at 4.
  for (const Case& c :
       {Case{{3}, 0, {"t1", "t2", "t3", "t0", "t4", "t5"}},   // from the left: behind the member, now at 2
        Case{{3}, 5, {"t0", "t1", "t2", "t3", "t5", "t4"}},   // from the right: to index 4
        Case{{3}, 4, {"t0", "t1", "t2", "t3", "t4", "t5"}},   // already right behind it
        Case{{1, 5}, 1, {"t0", "t2", "t3", "t4", "t5", "t1"}},  // a member again: behind the other one
        Case{{}, 2, {"t0", "t1", "t2", "t3", "t4", "t5"}}}) {  // a new group: stays
    StandInTabWindow window;
    for (int i = 0; i < 6; ++i) window.Add("t" + std::to_string(i));
    for (int m : c.members) {
      // The colour 4 differs from the 1 a new group would get, so the colour check below shows
      // whether the tab joined the existing group or founded another.
      window.Tab(m).JoinGroup("Travail", 4);
    }
    window.state.CurrentIndex = 2;
    // Kept as a pointer because a move can change the current tab's index: in the first row t2
    // goes from index 2 to 1 and must still be the current tab.
    TabState* current = window.CurrentTabState();
    TabState* tab = &window.Tab(c.tab);
    TabGroups::AssignGroup(window, tab, "travail");
    EXPECT_EQ(window.URLs(), c.order) << c.tab;
    EXPECT_EQ(window.CurrentTabState(), current);
    EXPECT_EQ(tab->GroupColor(), c.members.empty() ? 1 : 4);
    // The strip is the last effect even in the rows where the order stays the same, since the
    // group's name and colour have changed all the same.
    EXPECT_EQ(window.effects.back(), "strip");
  }
}

TEST_F(TabGroupsWindowTest, GroupNamesListEachGroupOnceAsItsFirstMemberSpellsIt) {
  EXPECT_TRUE(TabGroups::GroupNames(window_).empty());
  Tabs(5);
  // Tab 0 stays without a group and adds no entry. "TRAVAIL" on tab 3 is the same group as
  // "Travail" on tab 1, whose spelling comes first in the strip and is the one listed.
  Group(1, "Travail", 1);
  Group(2, "Loisirs", 2);
  Group(3, "TRAVAIL", 1);
  Group(4, "Courses", 3);
  EXPECT_EQ(TabGroups::GroupNames(window_), (std::vector<std::string>{"Travail", "Loisirs", "Courses"}));
}

}  // namespace

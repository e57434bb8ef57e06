#pragma once
// Tab groups: a name and a colour number carried by the member tabs of one
// window; there is no group record and nothing is saved. Names compare
// without letter case. Pinned tabs belong to no group.

#include <string>
#include <vector>

#include "platform/color.h"
#include "tabs/tab_host.h"

namespace TabGroups {

// 1 blue, 2 red, 3 orange, 4 yellow, 5 green, 6 purple, 7 pink, any other grey.
platform::Color ColorFor(int number);
// The first of 1 .. 8 not in used; with all eight in use, used.size() % 8 + 1.
int NextColor(const std::vector<int>& used);
// Each group once, in the order its first member stands, spelled as that member spells it.
std::vector<std::string> GroupNames(TabHost& window);
// Puts the tab into the group of the trimmed name (made with the next free
// colour when new) and moves it right behind the group's last other member.
// Nothing for no tab, a blank name or a pinned tab.
void AssignGroup(TabHost& window, TabState* tab, const std::string& name);

}  // namespace TabGroups

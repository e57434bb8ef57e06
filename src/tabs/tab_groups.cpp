/*
 * Derives a window's tab groups from the names its tabs carry, so no list of groups has to be kept
 * in step. Joining a group scans the strip for that group's colour and the colours in use, marks
 * the tab, then moves it beside the other members. The move shifts indexes, so the current tab is
 * held by pointer and set again afterwards.
 */
#include "tabs/tab_groups.h"

#include <algorithm>

#include "core/text.h"

namespace TabGroups {

platform::Color ColorFor(int number) {
  switch (number) {
    case 1: return platform::Color::Hex(0x0A84FF);
    case 2: return platform::Color::Hex(0xFF453A);
    case 3: return platform::Color::Hex(0xFF9F0A);
    case 4: return platform::Color::Hex(0xE5B800);
    case 5: return platform::Color::Hex(0x30B955);
    case 6: return platform::Color::Hex(0xBF5AF2);
    case 7: return platform::Color::Hex(0xFF375F);
    default: return platform::Color::Hex(0x8E8E93);
  }
}

int NextColor(const std::vector<int>& used) {
  for (int color = 1; color <= 8; ++color)
    if (std::find(used.begin(), used.end(), color) == used.end()) return color;
  // AssignGroup passes distinct colours, so with 1 to 8 in use this gives 8 % 8 + 1 = 1.
  return static_cast<int>(used.size() % 8) + 1;
}

std::vector<std::string> GroupNames(TabHost& window) {
  std::vector<std::string> names;
  for (int i = 0; i < window.Tabs().Count(); ++i) {
    const std::string& name = window.Tabs().StateAt(i)->GroupName();
    if (name.empty()) continue;
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return Text::EqualsNoCase(n, name); }))
      names.push_back(name);
  }
  return names;
}

void AssignGroup(TabHost& window, TabState* tab, const std::string& name) {
  const std::string group = Text::Trim(name);
  if (!tab || group.empty() || tab->Pinned()) return;
  std::int64_t color = 0;
  std::vector<int> used;
  for (int i = 0; i < window.Tabs().Count(); ++i) {
    const TabState& other = *window.Tabs().StateAt(i);
    // The tab itself is looked at too, so joining its own group again keeps the colour.
    if (Text::EqualsNoCase(other.GroupName(), group)) color = other.GroupColor();
    const int c = static_cast<int>(other.GroupColor());
    if (c > 0 && std::find(used.begin(), used.end(), c) == used.end()) used.push_back(c);
  }
  if (color == 0) color = NextColor(used);
  tab->JoinGroup(group, color);

  TabState* current = window.CurrentTabState();
  const int own = window.IndexOfTab(tab);
  // Stays -1 without another member, and the tab keeps its place. With the last other member at 3,
  // a tab at 5 moves to 4, one at 0 moves to 3, and one at 4 is already right.
  int last = -1;
  for (int i = 0; i < window.Tabs().Count(); ++i)
    if (i != own && Text::EqualsNoCase(window.Tabs().StateAt(i)->GroupName(), group)) last = i;
  // Behind the last other member; the removal shifts that member left when it stood behind the tab.
  if (last >= 0 && own >= 0 && own != last + 1) window.Tabs().Move(own, own > last ? last + 1 : last);
  window.Tabs().SetCurrent(window.IndexOfTab(current));
  window.LayoutTabs();
  window.RepaintStrip();
}

}  // namespace TabGroups

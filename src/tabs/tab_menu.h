#pragma once
// The context menu of one tab of the strip: which entries it offers for the
// tab and its window (pinning, a new tab, its group, split view, sleep,
// reload, duplicate, copy, a new window, closing), and which tabs its close
// commands close. The window pops it up and carries the chosen tag out.

#include <optional>
#include <string>
#include <vector>

#include "platform/popup_menu.h"
#include "tabs/tab_host.h"

namespace TabMenu {

// A new group's name is cut to this many characters.
constexpr std::size_t kGroupNameChars = 40;

// The tab shows a page of the web, not an empty tab or one of the program's own pages.
bool IsWebPage(const TabState& tab);
// The menu of the tab at index, captions translated; empty outside the list.
std::vector<platform::popup::Item> Items(TabHost& window, int index);
// The group name from the prompt's text: trimmed, its first 40 characters;
// nothing when cancelled or blank.
std::optional<std::string> GroupNameFrom(const std::optional<std::string>& typed);

// The indexes each close command closes, last first, so that closing them
// in turn leaves the rest where they are:
// every unpinned tab of the tab's group ("Fermer le groupe");
std::vector<int> GroupToClose(TabHost& window, int index);
// every other unpinned tab ("Fermer les autres onglets");
std::vector<int> OthersToClose(TabHost& window, int index);
// every tab right of it, pinned or not ("Fermer les onglets à droite").
std::vector<int> RightToClose(TabHost& window, int index);

}  // namespace TabMenu

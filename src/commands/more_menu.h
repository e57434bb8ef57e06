#pragma once
// The toolbar's more popup: the window's everyday commands in one menu, built
// anew from the window's state at each opening, in the order of its layout
// (menu_layout.h), each enabled by its command's rule. It only chooses the
// tags; the dispatcher runs them.

#include <functional>
#include <string>
#include <vector>

#include "commands/command_rules.h"
#include "platform/popup_menu.h"

namespace MoreMenu {

struct Facts {
  CommandRules::Facts rules;         // the window and its current tab, as the menu bar reads them
  std::vector<std::string> blocked;  // pop-ups refused in the current tab, oldest first
  // The "Favoris" submenu: the favorites menu for the current page, made as the submenu opens.
  std::function<std::vector<platform::popup::Item>()> favorites;
};

std::vector<platform::popup::Item> Build(const Facts& facts);

}  // namespace MoreMenu

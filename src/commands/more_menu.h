#pragma once
// The toolbar's more popup: the window's everyday commands in one menu, built
// anew from the window's state at each opening. It only chooses the tags; the
// dispatcher runs them.

#include <string>
#include <vector>

#include "platform/popup_menu.h"

namespace MoreMenu {

struct Facts {
  bool has_tab = false;
  bool web_page = false;     // the current tab shows a page of the web
  bool can_reopen = false;   // a closed tab can be reopened
  std::vector<std::string> blocked;  // pop-ups refused in the current tab, oldest first
  // The "Favoris" submenu: the favorites menu for the current page.
  std::vector<platform::popup::Item> favorites;
};

std::vector<platform::popup::Item> Build(const Facts& facts);

}  // namespace MoreMenu

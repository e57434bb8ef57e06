// The toolbar's more popup on this window.
#include "commands/more_menu.h"
#include "favorites_ui/favorite_commands.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"
#include "window/window_parts.h"

std::vector<platform::popup::Item> MainWindow::MoreMenuItems() {
  BrowserTab* tab = CurrentTab();
  MoreMenu::Facts facts;
  facts.rules = CommandFacts();
  if (tab) facts.blocked = tab->BlockedURLs();
  // The favorites are made only as their submenu opens.
  facts.favorites = [this, page = FavoritesMenu::Page{facts.rules.web_page, facts.rules.is_favorite}] {
    return parts_->Favorites().FavoritesMenuItems(page);
  };
  return MoreMenu::Build(facts);
}

void MainWindow::ShowMoreMenu() {
  // The popup belongs to the tool, so a pick never outlives the window.
  platform::popup::Show(MoreButton, MoreMenuItems(), [this](const std::string& tag) { HandleMenu(tag); });
}

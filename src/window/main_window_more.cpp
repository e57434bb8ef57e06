// The toolbar's more popup on this window.
#include "commands/more_menu.h"
#include "favorites_ui/favorites_menu.h"
#include "profile/profile.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

std::vector<platform::popup::Item> MainWindow::MoreMenuItems() {
  BrowserTab* tab = CurrentTab();
  MoreMenu::Facts facts;
  facts.rules = CommandFacts();
  if (tab) facts.blocked = tab->BlockedURLs;
  facts.favorites = FavoritesMenu::Build(profile_.Favorites(), {facts.rules.web_page, facts.rules.is_favorite});
  return MoreMenu::Build(facts);
}

void MainWindow::ShowMoreMenu() {
  // The popup belongs to the tool, so a pick never outlives the window.
  platform::popup::Show(MoreButton, MoreMenuItems(), [this](const std::string& tag) { HandleMenu(tag); });
}

// The menu bars a main window builds in code: the browser bar of browser and
// private windows and the reduced bar of web-app windows, from tables of
// command rows and their keys, and the refresh of their changing entries.
#include "window/browser_menu_bar.h"

#include <functional>

#include "commands/command_registry.h"
#include "commands/menu_items.h"
#include "core/history_store.h"
#include "core/loc.h"
#include "core/settings_look.h"
#include "core/text.h"
#include "devtools/read_aloud.h"
#include "favorites/favorites_store.h"
#include "favorites_ui/favorites_menu.h"
#include "platform/window_menu_bar.h"
#include "tab/favicons.h"
#include "webapps/webapps.h"

namespace {

// The entry of the menu with that tag; null when there is none.
platform::MenuItem* Tagged(const platform::MenuItem& menu, const std::string& tag) {
  for (std::size_t i = 0; i < menu.Count(); ++i)
    if (menu.At(i)->Tag == tag) return menu.At(i);
  return nullptr;
}

std::string ProductName() { return WebApps::IsWebAppProcess() ? WebApps::SelfName() : std::string("Dorv Web"); }

// The item's caption as its command's state is now.
void Caption(platform::MenuItem* item, std::string_view tag, bool on) {
  if (item) item->Text = Loc::T(CommandRegistry::CaptionFor(tag, on));
}

}  // namespace

void BrowserMenuBar::AddRows(platform::MenuItem& menu, MenuLayout::Rows rows, std::string_view name,
                             const MenuLayout::FillSlot& fill) {
  MenuLayout::Append(
      menu, rows,
      [this](const std::string& caption, const std::string& tag, const CommandRegistry::Keys& keys) {
        return MakeItem(caption, tag, keys);
      },
      name, fill);
}

platform::MenuItem* BrowserMenuBar::AddMenu(platform::MenuBar& bar, const std::string& title,
                                            std::initializer_list<MenuLayout::Rows> rows, std::string_view name) {
  auto menu = MenuItems::Title(title);
  for (MenuLayout::Rows part : rows) AddRows(*menu, part, name);
  return bar.Append(std::move(menu));
}

std::unique_ptr<platform::MenuItem> BrowserMenuBar::MakeItem(const std::string& caption, const std::string& tag,
                                                             const CommandRegistry::Keys& keys) {
  return MenuItems::Command(caption, tag, keys, [this, life = std::weak_ptr<char>(life_)](
                                                                  platform::MenuItem& item) {
    // The command may rebuild the bar and the item with it.
    return life.expired() || host_.MenuChoice(std::string(item.Tag));
  });
}

std::shared_ptr<platform::MenuBar> BrowserMenuBar::NewBar(const std::string& app_name) {
  auto bar = std::make_shared<platform::MenuBar>(&host_.MenuWindow());
  bar->AppMenuTitle = app_name;
  bar->OnSelected = [this, life = std::weak_ptr<char>(life_)] {
    if (!life.expired()) Refresh();
  };
  bar->OnShortcut = [this, life = std::weak_ptr<char>(life_)] {
    if (!life.expired()) RefreshStates();
  };
  held_ = {};
  favorites_shown_.reset();
  return bar;
}

void BrowserMenuBar::Install(std::shared_ptr<platform::MenuBar> bar) {
  bar_ = std::move(bar);
  platform::SetWindowMenuBar(host_.MenuWindow(), bar_);
}

void BrowserMenuBar::Build() {
  if (host_.MenuInWebApp()) {
    BuildAppBar();
    return;
  }
  BuildBrowserBar();
}

void BrowserMenuBar::BuildBrowserBar() {
  const std::string product = ProductName();
  auto bar = NewBar(product);
  const MenuLayout::BrowserBar& b = MenuLayout::Browser();

  AddMenu(*bar, "Fichier", {b.file}, product);
  AddMenu(*bar, "Édition", {b.edit_top, b.edit});

  platform::MenuItem* view = AddMenu(*bar, "Présentation", {b.view});
  held_.FavBarMenuItem = Tagged(*view, "togglefavbar");
  held_.SplitMenuItem = Tagged(*view, "split");
  held_.ReadMenuItem = Tagged(*view, "readaloud");

  held_.HistBarMenu = AddMenu(*bar, "Historique", {b.history});
  held_.FavBarMenu = AddMenu(*bar, "Favoris", {b.favorites});
  held_.FavToggleItem = Tagged(*held_.FavBarMenu, "togglefav");
  BuildDevMenu(*bar);
  held_.WinBarMenu = AddMenu(*bar, "Fenêtre", {b.window});
  AddMenu(*bar, "Aide", {b.help}, "Dorv Web");  // the browser's tour, also in a web app's process

  Install(std::move(bar));
  Refresh();
}

void BrowserMenuBar::BuildAppBar() {
  const std::string name = WebApps::SelfName();
  auto bar = NewBar(name.empty() ? host_.MenuWebAppName() : name);
  const MenuLayout::AppBar& a = MenuLayout::WebApp();

  AddMenu(*bar, "Fichier", {a.file}, name);
  AddMenu(*bar, "Édition", {a.edit_top, a.edit});
  held_.ReadMenuItem = Tagged(*AddMenu(*bar, "Présentation", {a.view}), "readaloud");
  AddMenu(*bar, "Historique", {a.history});
  AddMenu(*bar, "Fenêtre", {a.window});

  Install(std::move(bar));
}

// ---- the refresh ----

std::unique_ptr<platform::MenuItem> BrowserMenuBar::MakeSiteItem(const std::string& caption, const std::string& tag,
                                                                 const std::string& url) {
  auto item = MakeItem(caption, tag);
  item->Icon = Favicons::MenuIcon(url);
  return item;
}

std::unique_ptr<platform::MenuItem> BrowserMenuBar::FavMenuItem(const platform::popup::Item& entry) {
  // The pop-up's item, as a menu item: every favorites menu shows the same.
  std::unique_ptr<platform::MenuItem> item;
  if (!entry.tag.empty()) {
    item = MakeItem(entry.caption, entry.tag);
  } else {
    item = std::make_unique<platform::MenuItem>(entry.caption, entry.tag);
    if (!entry.OpensSubmenu()) {
      item->AutoEnabled = false;
      item->Enabled = entry.enabled;
    }
  }
  item->Icon = entry.icon;
  if (entry.OpensSubmenu()) item->Submenu = true;
  AppendFavMenuItems(*item, entry.submenu);
  if (entry.later)
    item->OnOpening = [this, later = entry.later, life = std::weak_ptr<char>(life_)](platform::MenuItem& menu) {
      if (life.expired()) return;
      AppendFavMenuItems(menu, later());
      UpdateItems(menu, host_.MenuFacts());
    };
  return item;
}

void BrowserMenuBar::AppendFavMenuItems(platform::MenuItem& menu, const std::vector<platform::popup::Item>& items) {
  for (const platform::popup::Item& inner : items) {
    if (!inner.IsRun()) {
      menu.Append(FavMenuItem(inner));
      continue;
    }
    // A run of rows, the last of its level: made as the menu shows them.
    menu.AppendLater(inner.run, [this, make = inner.make, life = std::weak_ptr<char>(life_)](
                                    std::size_t place) -> std::unique_ptr<platform::MenuItem> {
      if (life.expired()) return nullptr;
      const std::optional<platform::popup::Item> made = make(place);
      if (!made || made->IsRun()) return nullptr;
      std::unique_ptr<platform::MenuItem> item = FavMenuItem(*made);
      UpdateItem(*item, host_.MenuFacts());
      return item;
    });
  }
}

std::unique_ptr<platform::MenuItem> BrowserMenuBar::FavMenuEntry(int row) {
  if (row < 0 || row >= static_cast<int>(favorites_.URLs().size())) return nullptr;
  return FavMenuItem(FavoritesMenu::Entry(favorites_, row));
}

void BrowserMenuBar::RefreshFavorites() {
  // Rows still being read at start: made at the first opening after they are taken.
  if (favorites_.Loading() || favorites_shown_ == favorites_.Version()) return;
  favorites_shown_ = favorites_.Version();
  ++favorites_builds_;
  BarRefresh::KeepFirst(*held_.FavBarMenu, MenuLayout::Browser().favorites.size());
  if (favorites_.URLs().empty()) {
    held_.FavBarMenu->Append(MakeItem("(aucun favori)", "none"));
  } else {
    // Made as the menu shows them: a store of 100,000 favorites at the top level makes a screenful.
    held_.FavBarMenu->AppendLater(
        favorites_.RootEntries().size(),
        [this, rows = favorites_.RootEntries(), version = favorites_.Version(),
         life = std::weak_ptr<char>(life_)](std::size_t place) -> std::unique_ptr<platform::MenuItem> {
          // Rows changed since: the next opening makes the menu anew.
          if (life.expired() || favorites_.Version() != version) return nullptr;
          std::unique_ptr<platform::MenuItem> item = FavMenuEntry(rows[place]);
          if (item) UpdateItem(*item, host_.MenuFacts());
          return item;
        });
  }
}

void BrowserMenuBar::ReadAloudChanged() {
  Caption(held_.ReadMenuItem, "readaloud", ReadAloud::IsSpeaking());
}

void BrowserMenuBar::Refresh() {
  if (!held_.FavBarMenu) return;
  // The refresh keeps each menu's fixed rows and renews what follows them.
  const MenuLayout::BrowserBar& fixed = MenuLayout::Browser();
  RefreshFavorites();

  if (held_.HistBarMenu) {
    BarRefresh::KeepFirst(*held_.HistBarMenu, fixed.history.size());
    for (const BarRefresh::Entry& e : BarRefresh::RecentPages(Settings::History().URLs(), Settings::History().Titles()))
      held_.HistBarMenu->Append(e.tag == "none" ? MakeItem(e.caption, e.tag) : MakeSiteItem(e.caption, e.tag, e.url));
  }

  if (held_.WinBarMenu) {
    BarRefresh::KeepFirst(*held_.WinBarMenu, fixed.window.size());
    int current = -1;
    const std::vector<BarRefresh::TabLine> lines = host_.MenuTabLines(current);
    for (const BarRefresh::Entry& e : BarRefresh::TabEntries(lines, current)) {
      auto item = MakeSiteItem(e.caption, e.tag, e.url);
      item->Checked = e.checked;
      held_.WinBarMenu->Append(std::move(item));
    }
  }
  RefreshStates();
}

void BrowserMenuBar::RefreshStates() {
  if (!held_.FavBarMenu) return;
  Caption(held_.FavToggleItem, "togglefav", host_.MenuPageIsFavorite());
  if (held_.FavBarMenuItem) held_.FavBarMenuItem->Checked = Settings::Look().ShowFavBar;
  Caption(held_.SplitMenuItem, "split", host_.MenuSplitActive());
  ReadAloudChanged();
  RefreshDevMenu();
  if (bar_) UpdateItems(*bar_, host_.MenuFacts());
}

void BrowserMenuBar::UpdateItems(platform::MenuItem& menu, const CommandRules::Facts& facts) {
  for (std::size_t i = 0; i < menu.Count(); ++i) UpdateItem(*menu.At(i), facts);
}

void BrowserMenuBar::UpdateItem(platform::MenuItem& entry, const CommandRules::Facts& facts) {
  if (entry.Tag.size() == 4 && Text::EqualsNoCase(entry.Tag, "none"))
    entry.Enabled = false;
  else if (!entry.Tag.empty())
    entry.Enabled = CommandRules::IsEnabled(entry.Tag, facts);
  if (entry.HasEntries()) UpdateItems(entry, facts);
}

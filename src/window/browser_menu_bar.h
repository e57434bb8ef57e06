#pragma once
// The menu bar of one main window: the browser bar (or the reduced bar of a
// web-app window) built in code from the menu layout, its changing entries
// made anew before each use, and the bar handed to the application and the
// secondary windows while its window is in front.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/bar_refresh.h"
#include "commands/command_rules.h"
#include "commands/menu_layout.h"
#include "platform/loop.h"
#include "platform/menu.h"
#include "platform/popup_menu.h"

class FavoritesStore;

namespace platform {
class Window;
}  // namespace platform

class BrowserMenuBar {
 public:
  // What the bar needs of its window.
  class Host {
   public:
    virtual ~Host() = default;
    // The window the bar belongs to and shows in.
    virtual platform::Window& MenuWindow() = 0;
    virtual bool MenuClosing() = 0;
    // A command item was chosen: the window runs the tag unless it is closing.
    // Always handled.
    virtual bool MenuChoice(const std::string& tag) = 0;
    // A web-app window, and the name of its web app.
    virtual bool MenuInWebApp() = 0;
    virtual std::string MenuWebAppName() = 0;
    // The current tab shows one of the favorites.
    virtual bool MenuPageIsFavorite() = 0;
    // The window menu's lines: every tab with its title, and the current index.
    virtual std::vector<BarRefresh::TabLine> MenuTabLines(int& current) = 0;
    virtual bool MenuSplitActive() = 0;
    // The current tab's user-agent kind ("" for the global one) and the responsive mode's key.
    virtual std::string MenuAgent() = 0;
    virtual std::string MenuResponsiveKey() = 0;
    // What the enablement rules decide from.
    virtual CommandRules::Facts MenuFacts() = 0;
  };

  // The menus and items the refresh changes; null where the bar has none.
  struct Handles {
    platform::Menu* WinBarMenu = nullptr;
    platform::Menu* FavBarMenu = nullptr;
    platform::MenuItem* FavBarMenuItem = nullptr;
    platform::MenuItem* FavToggleItem = nullptr;
    platform::Menu* HistBarMenu = nullptr;
    platform::MenuItem* SplitMenuItem = nullptr;
    platform::MenuItem* ReadMenuItem = nullptr;
    platform::Menu* DevMenu = nullptr;
    platform::Menu* RwdBarMenu = nullptr;
    platform::Menu* UABarMenu = nullptr;
  };

  // The favorites menu lists the rows of favorites.
  BrowserMenuBar(Host& host, const FavoritesStore& favorites) : host_(host), favorites_(favorites) {}

  // The bar, null before it is built. It shows in the window and, while the
  // window is in front, serves the application and the secondary windows,
  // whose shortcuts then run in the window.
  std::shared_ptr<platform::MenuBar> Bar() const { return bar_; }
  const Handles& Held() const { return held_; }

  // A new bar for the window (the web-app bar in a web-app window), refreshed.
  void Build();
  // Before a menu of the bar shows: recent pages and tabs made anew, the
  // favorites only when they changed since they were last made (a folder's
  // favorites as its submenu opens), then RefreshStates. Nothing in a web-app
  // window.
  void Refresh();
  // Before a shortcut runs an item: switching captions, check marks, and every
  // command item's enabled state; no entry is made anew.
  void RefreshStates();
  // How many times the favorites menu's rows were made anew.
  int FavoritesBuilds() const { return favorites_builds_; }
  // The developer menu's visibility and its user-agent and screen-size marks.
  void RefreshDevMenu();
  // The read-aloud item's caption follows the reading.
  void ReadAloudChanged();

  // A command item: the caption through Loc::T, the tag, the shortcut of the keys
  // (none without a key), enabled; choosing it runs the tag on the window.
  std::unique_ptr<platform::MenuItem> MakeItem(const std::string& caption, const std::string& tag,
                                               const CommandRegistry::Keys& keys = {});

  // Gives the bar to the application and every secondary window.
  void Share();
  // 1 ms after the window lost the front: shares again when a secondary window took it.
  void ShareSoon();
  // The window closes: the bar of the frontmost other main window, else the
  // idle bar, replaces this bar wherever it served.
  void HandOver();

 private:
  std::unique_ptr<platform::MenuItem> MakeSiteItem(const std::string& caption, const std::string& tag,
                                                   const std::string& url);
  // A favorites row as the favorites menus show it, its favorites as command items; null out of range.
  // A folder's favorites are made as its submenu opens.
  std::unique_ptr<platform::MenuItem> FavMenuEntry(int row);
  std::unique_ptr<platform::MenuItem> FavMenuItem(const platform::popup::Item& entry);
  void AppendFavMenuItems(platform::MenuItem& menu, const std::vector<platform::popup::Item>& items);
  void RefreshFavorites();
  void BuildDevMenu(platform::MenuBar& bar);
  // name: what follows the caption of a row that names the product.
  void AddRows(platform::MenuItem& menu, MenuLayout::Rows rows, std::string_view name = {},
               const MenuLayout::FillSlot& fill = {});
  // A menu of that title holding these rows in turn, appended to the bar; the menu appended.
  platform::MenuItem* AddMenu(platform::MenuBar& bar, const std::string& title,
                              std::initializer_list<MenuLayout::Rows> rows, std::string_view name = {});
  std::shared_ptr<platform::MenuBar> NewBar(const std::string& app_name);
  void BuildBrowserBar();
  void BuildAppBar();
  void Install(std::shared_ptr<platform::MenuBar> bar);
  void UpdateItems(platform::MenuItem& menu, const CommandRules::Facts& facts);
  void UpdateItem(platform::MenuItem& entry, const CommandRules::Facts& facts);
  void ShareIfSecondaryInFront();

  Host& host_;
  const FavoritesStore& favorites_;
  std::shared_ptr<platform::MenuBar> bar_;
  Handles held_;
  // The favorites' version the favorites menu shows; none before it is made.
  std::optional<std::uint64_t> favorites_shown_;
  int favorites_builds_ = 0;
  platform::OneShotTimer share_timer_;
  // Items of a shared bar may be chosen after the window went.
  std::shared_ptr<char> life_ = std::make_shared<char>();
};

#pragma once
// The favorites commands of a browser window: the star's toggle, the
// favorites and folder pop-ups, the bar's context menu, opening a folder in
// tabs, and the dialogs that edit, delete, create and rename. Each change
// ends with one save of the favorites, which refreshes every window. The
// window reaches them through one-line forwarders and serves them through
// FavoritesHost.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/window_basics.h"
#include "favorites_ui/favorites_bar.h"
#include "favorites_ui/favorites_menu.h"
#include "platform/popup_menu.h"
#include "toolbar/toolbar.h"

class FavoritesStore;

// What the favorites commands need of their window besides its basics (its
// closing guard, its loads in this tab or a new one, its commands, its chrome).
class FavoritesHost {
 public:
  virtual ~FavoritesHost() = default;
  // The current tab's page address and the title it shows; nothing without a current tab.
  virtual std::optional<std::string> CurrentPage() = 0;
  virtual std::string CurrentTitle() = 0;
  // A last tab that loads url only once selected; the current tab stays.
  virtual void NewTabAsleep(const std::string& url) = 0;
  virtual void OpenBookmarksManager() = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // Pops the items up at the pointer (over the favorites bar, else the
  // favorites tool); chosen runs with the tag picked after the menu closed,
  // and never once the window is gone.
  virtual void PopUp(bool at_bar, const std::vector<platform::popup::Item>& items,
                     std::function<void(const std::string& tag)> chosen) = 0;
};

class FavoriteCommands final : public FavoritesBarMenus, public ToolbarFavorites {
 public:
  // The commands act on the rows of favorites.
  FavoriteCommands(FavoritesHost& host, WindowBasics& window, FavoritesStore& favorites)
      : host_(host), window_(window), favorites_(favorites), menu_(favorites) {}

  // Adds the current page at the end of the top level, or removes the first
  // row with its address; saves and refreshes the window. Nothing without a real page.
  void ToggleFavorite() override;
  // The edit dialog for a favorite (the rename prompt for a folder); saves
  // what it changed. Nothing for an index outside the rows.
  void EditFavorite(int row);
  // Removes a favorite, or a folder with its favorites after asking when it
  // holds any; saves.
  void DeleteFavoriteEntry(int row);
  // Renames a folder row through a prompt; saves.
  void RenameFavFolder(int row);
  // Asks a name and appends a folder of a unique name; saves.
  void NewFavFolder();
  // Opens every favorite of the folder row in a new tab, in list order;
  // addresses the browser does not open are left out.
  void OpenFolderInTabs(int row);
  // The favorites menu at the pointer; its choice goes to the window's dispatcher.
  void ShowFavoritesMenu() override;
  // One folder's favorites at the pointer, with the entry that opens them all.
  void ShowFavFolderMenu(int row) override;
  // The context menu of a bar entry at the pointer, and its choice.
  void ShowFavContextMenu(int row) override;
  // Items of the bar's at the bar; the pick goes to RunPopupHit.
  void PopUpAtBar(const std::vector<platform::popup::Item>& items) override;
  // A pop-up's choice to the window's dispatcher; nothing for no tag.
  void RunPopupHit(const std::string& tag);
  // The favorites menu for the current page, or for a page of those facts;
  // built again only after a change of what it shows.
  const std::vector<platform::popup::Item>& FavoritesMenuItems();
  const std::vector<platform::popup::Item>& FavoritesMenuItems(const FavoritesMenu::Page& page);

 private:
  void RunContextChoice(int row, const std::vector<int>& top, const std::string& tag);
  FavoritesHost& host_;
  WindowBasics& window_;
  FavoritesStore& favorites_;
  FavoritesMenu::Kept menu_;
};

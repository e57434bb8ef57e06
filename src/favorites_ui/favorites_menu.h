#pragma once
// The favorites as pop-up menus, built anew from the store at each opening:
// the favorites menu (the favorites tool's pop-up and the more menu's
// "Favoris" submenu), the pop-up of one folder, the context menu of a bar
// entry, and the item of one row that every favorites menu shows, the menu
// bar's too. They only choose captions and tags; the window runs the choice.

#include <optional>
#include <string>
#include <vector>

#include "platform/popup_menu.h"

class FavoritesStore;

namespace FavoritesMenu {

using Item = platform::popup::Item;

// The item of one row; row must be a valid index. A favorite: its short title
// (else its address), "go:" and its address as stored, its 16 x 16 site icon
// when one is stored; greyed and without tag when its address is not one the
// browser opens. A folder: its short name, a submenu of its favorites in list
// order, or "(dossier vide)" greyed.
Item Entry(const FavoritesStore& favorites, int row);
// A folder row's item as Entry makes it, its submenu still empty; row must be a folder row.
Item FolderItem(const FavoritesStore& favorites, int row);
// What a folder row's submenu holds: its favorites' items in list order, or
// "(dossier vide)" greyed.
std::vector<Item> Inside(const FavoritesStore& favorites, int row);

// What the favorites menu needs of the current tab.
struct Page {
  bool can_add = false;      // it shows a real page
  bool is_favorite = false;  // ... whose address is a favorite
};
// The favorites commands, the top-level rows ("(aucun favori)" greyed when
// there are no rows at all) and the bar switch, checked while the bar shows.
std::vector<Item> Build(const FavoritesStore& favorites, const Page& page);

// A folder's favorites, then "Tout ouvrir dans de nouveaux onglets" tagged
// "openall:" and the folder's row; only "(dossier vide)" greyed for none.
std::vector<Item> FolderMenu(const FavoritesStore& favorites, int folder_row);
// The row of an "openall:" tag (letter case ignored); nothing for any other tag.
std::optional<int> OpenAllRow(const std::string& tag);

// The context menu of a top-level bar entry (13 entries for a favorite, 11
// for a folder); row must be a valid index. Its tags are its own: "open",
// "newtab", "copy", "openall", "edit", "left", "right", "delete",
// "newfolder", "manage", "hide".
std::vector<Item> ContextMenu(const FavoritesStore& favorites, int row);

}  // namespace FavoritesMenu

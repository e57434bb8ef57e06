#pragma once
// The favorites as pop-up menus, built from the store: the favorites menu
// (the favorites tool's pop-up and the more menu's "Favoris" submenu, kept
// between openings while nothing it shows changed), the pop-up of one folder,
// the context menu of a bar entry, and the item of one row that every
// favorites menu shows, the menu bar's too. A folder's items are made as its
// submenu opens; rows past the first kMenuEntriesAtOnce of a level come as one
// run, made as the menu shows them. They only choose captions and tags; the
// window runs the choice.

#include <cstdint>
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
// browser opens. A folder: its short name, a submenu made as it opens of the
// favorites then in the folder of that name, in list order, or "(dossier
// vide)" greyed; the store must outlive the item.
Item Entry(const FavoritesStore& favorites, int row);
// How many rows were made into items so far (a folder's favorites counted as
// its submenu opens).
int ItemsMade();

// What the favorites menu needs of the current tab.
struct Page {
  bool can_add = false;      // it shows a real page
  bool is_favorite = false;  // ... whose address is a favorite
};
// The favorites commands, the top-level rows ("(aucun favori)" greyed when
// there are no rows at all) and the bar switch, checked while the bar shows.
std::vector<Item> Build(const FavoritesStore& favorites, const Page& page);

// The favorites menu as last built, built again only when the favorites, the
// page's facts, the bar switch, the site icons or the language changed.
class Kept {
 public:
  explicit Kept(const FavoritesStore& favorites) : favorites_(favorites) {}
  const std::vector<Item>& For(const Page& page);

 private:
  struct Key {
    std::uint64_t version = 0;
    std::uint64_t icons = 0;
    bool can_add = false;
    bool is_favorite = false;
    bool bar = false;
    std::string language;
    bool operator==(const Key&) const = default;
  };
  const FavoritesStore& favorites_;
  std::optional<Key> key_;
  std::vector<Item> items_;
};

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

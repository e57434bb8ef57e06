/*
 * Turns rows of the store into menu items whose tags tell the window what to run. The favorites
 * menu, the folder pop-up and the folder submenus pass their rows through AppendRows, which makes
 * each item with Entry, so a row looks the same in all of them. Submenus and long levels are
 * filled later by callbacks that hold a reference to the store. Kept saves the last built menu
 * with a key of the facts it shows and rebuilds when that key differs.
 */
#include "favorites_ui/favorites_menu.h"

#include <algorithm>

#include "commands/bar_refresh.h"
#include "commands/command_registry.h"
#include "core/loc.h"
#include "core/settings_look.h"
#include "core/text.h"
#include "favorites/fav_address.h"
#include "favorites/favorites_store.h"
#include "platform/menu.h"
#include "tab/favicons.h"

namespace FavoritesMenu {
namespace {

// FolderMenu writes this prefix and OpenAllRow reads it. The context menu's own "openall" has no
// colon, so OpenAllRow does not match it.
constexpr std::string_view kOpenAll = "openall:";

// An entry with a translated caption.
Item Entry(const std::string& caption, const std::string& tag, bool enabled = true) {
  return Item::Entry(Loc::T(caption), tag, enabled);
}

// The entry of a command under its caption in the registry, as what it switches is now.
Item Command(const std::string& tag, bool enabled = true, bool on = false) {
  return Entry(std::string(CommandRegistry::CaptionFor(tag, on)), tag, enabled);
}

std::string At(const std::vector<std::string>& list, int row) {
  const auto i = static_cast<std::size_t>(row);
  return row >= 0 && i < list.size() ? list[i] : std::string();
}

Item EmptyFolder() { return Entry("(dossier vide)", "", false); }

// Counts only items made from rows; commands, separators and placeholders leave it alone.
int items_made = 0;

// The items of these rows, in turn: a screenful of menus made now, the others
// as one run made as the menu shows them, while the rows stay as they are.
void AppendRows(std::vector<Item>& items, const FavoritesStore& favorites, std::vector<int> rows) {
  const std::size_t now = std::min(rows.size(), platform::kMenuEntriesAtOnce);
  for (std::size_t i = 0; i < now; ++i) items.push_back(FavoritesMenu::Entry(favorites, rows[i]));
  if (now == rows.size()) return;
  rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(now));
  // Taken before the call below, which moves rows into the callback: reading rows.size() among its
  // arguments could come after the move and give 0.
  const std::size_t count = rows.size();
  // In the callback, place counts from the first row past those made now: with 5 rows too many,
  // places 0 to 4 are asked of the shortened list. The captured version guards these indices,
  // which a change of the store could make point to other rows.
  items.push_back(Item::Run(count, [&favorites, rows = std::move(rows), version = favorites.Version()](
                                       std::size_t place) -> std::optional<Item> {
    if (favorites.Version() != version) return std::nullopt;  // the next opening shows them as they are
    return FavoritesMenu::Entry(favorites, rows[place]);
  }));
}

}  // namespace

int ItemsMade() { return items_made; }

Item Entry(const FavoritesStore& favorites, int row) {
  ++items_made;
  const std::string title = At(favorites.Titles(), row);
  if (favorites.IsFolder(row)) {
    // By name: the rows may have moved by the time the submenu opens.
    return Item::Later(BarRefresh::ShortTitle(title, ""), [&favorites, title] {
      std::vector<Item> inside;
      AppendRows(inside, favorites, favorites.FolderChildren(title));
      if (inside.empty()) inside.push_back(EmptyFolder());
      return inside;
    });
  }
  const std::string url = At(favorites.URLs(), row);
  // One test decides both the tag and the enabled state, so a greyed favorite never carries an
  // address to open.
  const bool opens = FavAddress::CanOpen(url);
  Item item = Item::Entry(BarRefresh::ShortTitle(title, url), opens ? "go:" + url : "", opens);
  item.icon = Favicons::MenuIcon(url);
  return item;
}

std::vector<Item> Build(const FavoritesStore& favorites, const Page& page) {
  // is_favorite counts only together with can_add: otherwise the toggle shows its adding caption,
  // greyed, and the edit command is left out.
  const bool favorite = page.can_add && page.is_favorite;
  std::vector<Item> items;
  items.push_back(Command("togglefav", page.can_add, favorite));
  if (favorite) items.push_back(Command("editcurrentfav"));
  items.push_back(Command("newfavfolder"));
  items.push_back(Command("managefavs"));
  items.push_back(Item::Separator());
  if (favorites.URLs().empty())
    items.push_back(Entry("(aucun favori)", "", false));
  else
    AppendRows(items, favorites, favorites.RootEntries());
  items.push_back(Item::Separator());
  Item bar = Command("togglefavbar");
  bar.checked = Settings::Look().ShowFavBar;
  items.push_back(std::move(bar));
  return items;
}

const std::vector<Item>& Kept::For(const Page& page) {
  // Everything variable that Build shows must be in this key, or a stale menu would be returned:
  // the icons are stored in the items and the captions are already translated.
  const Key key{favorites_.Version(), Favicons::Generation(), page.can_add, page.is_favorite,
                Settings::Look().ShowFavBar, Loc::Lang()};
  // key_ is empty at first and so differs from any key, which makes the first call build.
  if (key_ != key) {
    items_ = Build(favorites_, page);
    key_ = key;
  }
  // The caller gets a reference to the kept list, whose contents a later call with another key
  // replaces.
  return items_;
}

std::vector<Item> FolderMenu(const FavoritesStore& favorites, int folder_row) {
  std::vector<Item> items;
  // Children are found by the folder's title, while the tag below carries its row: row 12 gives
  // "openall:12".
  AppendRows(items, favorites, favorites.FolderChildren(At(favorites.Titles(), folder_row)));
  if (items.empty()) return {EmptyFolder()};
  items.push_back(Item::Separator());
  items.push_back(
      Entry("Tout ouvrir dans de nouveaux onglets", std::string(kOpenAll) + std::to_string(folder_row)));
  return items;
}

std::optional<int> OpenAllRow(const std::string& tag) {
  if (!Text::StartsWithNoCase(tag, kOpenAll)) return std::nullopt;
  const std::string digits = tag.substr(kOpenAll.size());
  // Nine digits at most keep std::stoi within a 32-bit int. "openall:12" gives 12; "openall:" and
  // "openall:-1" give nothing. Whether the row exists is not checked here.
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(digits);
}

std::vector<Item> ContextMenu(const FavoritesStore& favorites, int row) {
  const std::vector<int> top = favorites.RootEntries();
  const auto found = std::find(top.begin(), top.end(), row);
  const int p = found == top.end() ? -1 : static_cast<int>(found - top.begin());
  const int n = static_cast<int>(top.size());
  // Of three top-level rows, the first can only go right and the last only left; a single row can
  // do neither. A row outside the top level has p = -1, which greys both moves.
  const bool left = p > 0, right = p >= 0 && p < n - 1;
  std::vector<Item> items;
  if (favorites.IsFolder(row)) {
    const bool any = !favorites.FolderChildren(At(favorites.Titles(), row)).empty();
    items.push_back(Entry("Ouvrir tous les favoris dans de nouveaux onglets", "openall", any));
    items.push_back(Item::Separator());
    items.push_back(Entry("Renommer le dossier…", "edit"));
    items.push_back(Entry("Déplacer vers la gauche", "left", left));
    items.push_back(Entry("Déplacer vers la droite", "right", right));
    items.push_back(Item::Separator());
    items.push_back(Entry("Supprimer le dossier", "delete"));
  } else {
    const bool opens = FavAddress::CanOpen(At(favorites.URLs(), row));
    items.push_back(Entry("Ouvrir", "open", opens));
    items.push_back(Entry("Ouvrir dans un nouvel onglet", "newtab", opens));
    // Copying stays enabled even for an address the browser does not open, unlike the two entries
    // above.
    items.push_back(Entry("Copier le lien", "copy"));
    items.push_back(Item::Separator());
    items.push_back(Entry("Modifier (renommer, dossier)…", "edit"));
    items.push_back(Entry("Déplacer vers la gauche", "left", left));
    items.push_back(Entry("Déplacer vers la droite", "right", right));
    items.push_back(Item::Separator());
    items.push_back(Entry("Supprimer", "delete"));
  }
  items.push_back(Item::Separator());
  items.push_back(Entry("Nouveau dossier…", "newfolder"));
  items.push_back(Entry(std::string(CommandRegistry::CaptionFor("managefavs", false)), "manage"));
  items.push_back(Entry("Masquer la barre des favoris", "hide"));
  return items;
}

}  // namespace FavoritesMenu

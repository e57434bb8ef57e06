#include "favorites_ui/favorites_menu.h"

#include <algorithm>

#include "commands/bar_refresh.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/text.h"
#include "favorites/fav_address.h"
#include "profile/profile.h"
#include "tab/favicons.h"

namespace FavoritesMenu {
namespace {

FavoritesStore& Favs() { return Profile::Current().Favorites(); }

constexpr std::string_view kOpenAll = "openall:";

// An entry with a translated caption.
Item Entry(const std::string& caption, const std::string& tag, bool enabled = true) {
  return Item::Entry(Loc::T(caption), tag, enabled);
}

std::string At(const std::vector<std::string>& list, int row) {
  const auto i = static_cast<std::size_t>(row);
  return row >= 0 && i < list.size() ? list[i] : std::string();
}

Item EmptyFolder() { return Entry("(dossier vide)", "", false); }

}  // namespace

Item Entry(int row) {
  const std::string title = At(Favs().Titles(), row);
  if (Favs().IsFolder(row)) {
    std::vector<Item> inside;
    for (int child : Favs().FolderChildren(title)) inside.push_back(Entry(child));
    if (inside.empty()) inside.push_back(EmptyFolder());
    return Item::Submenu(BarRefresh::ShortTitle(title, ""), std::move(inside));
  }
  const std::string url = At(Favs().URLs(), row);
  const bool opens = FavAddress::CanOpen(url);
  Item item = Item::Entry(BarRefresh::ShortTitle(title, url), opens ? "go:" + url : "", opens);
  item.icon = Favicons::MenuIcon(url);
  return item;
}

std::vector<Item> Build(const Page& page) {
  const bool favorite = page.can_add && page.is_favorite;
  std::vector<Item> items;
  items.push_back(Entry(favorite ? "Retirer cette page des favoris" : "Ajouter cette page aux favoris",
                        "togglefav", page.can_add));
  if (favorite) items.push_back(Entry("Modifier ce favori…", "editcurrentfav"));
  items.push_back(Entry("Nouveau dossier de favoris…", "newfavfolder"));
  items.push_back(Entry("Gérer les favoris…", "managefavs"));
  items.push_back(Item::Separator());
  if (Favs().URLs().empty())
    items.push_back(Entry("(aucun favori)", "", false));
  else
    for (int row : Favs().RootEntries()) items.push_back(Entry(row));
  items.push_back(Item::Separator());
  Item bar = Entry("Afficher la barre des favoris", "togglefavbar");
  bar.checked = Settings::Current().ShowFavBar;
  items.push_back(std::move(bar));
  return items;
}

std::vector<Item> FolderMenu(int folder_row) {
  std::vector<Item> items;
  for (int child : Favs().FolderChildren(At(Favs().Titles(), folder_row)))
    items.push_back(Entry(child));
  if (items.empty()) return {EmptyFolder()};
  items.push_back(Item::Separator());
  items.push_back(
      Entry("Tout ouvrir dans de nouveaux onglets", std::string(kOpenAll) + std::to_string(folder_row)));
  return items;
}

std::optional<int> OpenAllRow(const std::string& tag) {
  if (!Text::StartsWithNoCase(tag, kOpenAll)) return std::nullopt;
  const std::string digits = tag.substr(kOpenAll.size());
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(digits);
}

std::vector<Item> ContextMenu(int row) {
  const std::vector<int> top = Favs().RootEntries();
  const auto found = std::find(top.begin(), top.end(), row);
  const int p = found == top.end() ? -1 : static_cast<int>(found - top.begin());
  const int n = static_cast<int>(top.size());
  const bool left = p > 0, right = p >= 0 && p < n - 1;
  std::vector<Item> items;
  if (Favs().IsFolder(row)) {
    const bool any = !Favs().FolderChildren(At(Favs().Titles(), row)).empty();
    items.push_back(Entry("Ouvrir tous les favoris dans de nouveaux onglets", "openall", any));
    items.push_back(Item::Separator());
    items.push_back(Entry("Renommer le dossier…", "edit"));
    items.push_back(Entry("Déplacer vers la gauche", "left", left));
    items.push_back(Entry("Déplacer vers la droite", "right", right));
    items.push_back(Item::Separator());
    items.push_back(Entry("Supprimer le dossier", "delete"));
  } else {
    const bool opens = FavAddress::CanOpen(At(Favs().URLs(), row));
    items.push_back(Entry("Ouvrir", "open", opens));
    items.push_back(Entry("Ouvrir dans un nouvel onglet", "newtab", opens));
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
  items.push_back(Entry("Gérer les favoris…", "manage"));
  items.push_back(Entry("Masquer la barre des favoris", "hide"));
  return items;
}

}  // namespace FavoritesMenu

#include "commands/more_menu.h"

#include "commands/bar_refresh.h"
#include "core/history_store.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/text.h"

namespace MoreMenu {
namespace {

using Item = platform::popup::Item;

// An entry with a translated caption.
Item Entry(const std::string& caption, const std::string& tag, bool enabled = true) {
  return Item::Entry(Loc::T(caption), tag, enabled);
}

std::string Field(const std::vector<std::string>& list, std::size_t i) { return i < list.size() ? list[i] : ""; }

std::vector<Item> HistoryEntries() {
  const auto& urls = Settings::HistURLs;
  if (urls.empty()) return {Entry("(historique vide)", "", false)};
  std::vector<Item> items;
  for (std::size_t i = 0; i < urls.size() && i < 25; ++i) {
    Item item;
    item.caption = BarRefresh::ShortTitle(Field(Settings::HistTitles, i), urls[i]);
    item.tag = "go:" + urls[i];
    items.push_back(std::move(item));
  }
  items.push_back(Item::Separator());
  items.push_back(Entry("Effacer l'historique", "clearhist"));
  return items;
}

}  // namespace

std::vector<Item> Build(const Facts& facts) {
  const bool web = facts.web_page;
  std::vector<Item> items;
  items.push_back(Entry("Nouvel onglet", "newtab"));
  items.push_back(Entry("Dupliquer l'onglet", "duptab"));
  items.push_back(Entry("Rouvrir l'onglet fermé", "reopen", facts.can_reopen));
  items.push_back(Entry("Fermer l'onglet", "closetab"));
  items.push_back(Item::Separator());
  items.push_back(Item::Submenu(Loc::T("Zoom"), {Entry("Zoom avant (+)", "zoomin"),
                                                 Entry("Zoom arrière (−)", "zoomout"),
                                                 Entry("Taille réelle (100 %)", "zoomreset")}));
  items.push_back(Item::Submenu(Loc::T("Favoris"), facts.favorites));
  items.push_back(Item::Submenu(Loc::T("Historique"), HistoryEntries()));
  items.push_back(Item::Separator());
  items.push_back(Entry("Rechercher dans la page…", "find", web));
  items.push_back(Entry("Imprimer…", "print", web));
  items.push_back(Entry("Copier le lien", "copylink", web));
  items.push_back(Entry("Ouvrir dans le navigateur par défaut", "external", web));
  items.push_back(Entry("Enregistrer la page sous…", "savepage", web));
  items.push_back(Entry("Téléchargements", "downloads"));
  if (facts.has_tab && !facts.blocked.empty()) {
    std::vector<Item> blocked;
    for (auto it = facts.blocked.rbegin(); it != facts.blocked.rend(); ++it) {
      Item item;
      item.caption = Loc::T("Ouvrir ") + BarRefresh::ShortTitle("", *it);
      item.tag = "newtabgo:" + *it;
      blocked.push_back(std::move(item));
    }
    const std::string caption = Loc::T("Fenêtres bloquées (") + std::to_string(facts.blocked.size()) + ")";
    items.push_back(Item::Submenu(caption, std::move(blocked)));
  }
  items.push_back(Entry("Importer depuis un autre navigateur…", "importdata"));
  items.push_back(Entry("Exporter les favoris et l'historique…", "exportdata"));
  items.push_back(Entry("Mots de passe…", "passwords"));
  items.push_back(Item::Separator());
  items.push_back(Entry("Préférences…", "prefs"));
  items.push_back(Entry("À propos", "about"));
  return items;
}

}  // namespace MoreMenu

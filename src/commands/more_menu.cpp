#include "commands/more_menu.h"

#include "commands/bar_refresh.h"
#include "commands/command_registry.h"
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

// A command's entry under its caption in the registry.
Item Command(const std::string& tag, bool enabled = true) {
  return Entry(std::string(CommandRegistry::Find(tag)->caption), tag, enabled);
}

std::string Field(const std::vector<std::string>& list, std::size_t i) { return i < list.size() ? list[i] : ""; }

std::vector<Item> HistoryEntries() {
  const auto& urls = Settings::History().URLs();
  if (urls.empty()) return {Entry("(historique vide)", "", false)};
  std::vector<Item> items;
  for (std::size_t i = 0; i < urls.size() && i < 25; ++i) {
    Item item;
    item.caption = BarRefresh::ShortTitle(Field(Settings::History().Titles(), i), urls[i]);
    item.tag = "go:" + urls[i];
    items.push_back(std::move(item));
  }
  items.push_back(Item::Separator());
  items.push_back(Command("clearhist"));
  return items;
}

}  // namespace

std::vector<Item> Build(const Facts& facts) {
  const bool web = facts.web_page;
  std::vector<Item> items;
  items.push_back(Command("newtab"));
  items.push_back(Command("duptab"));
  items.push_back(Command("reopen", facts.can_reopen));
  items.push_back(Command("closetab"));
  items.push_back(Item::Separator());
  // The popup words the zoom steps and the link its own way.
  items.push_back(Item::Submenu(Loc::T("Zoom"), {Entry("Zoom avant (+)", "zoomin"),
                                                 Entry("Zoom arrière (−)", "zoomout"),
                                                 Entry("Taille réelle (100 %)", "zoomreset")}));
  items.push_back(Item::Submenu(Loc::T("Favoris"), facts.favorites));
  items.push_back(Item::Submenu(Loc::T("Historique"), HistoryEntries()));
  items.push_back(Item::Separator());
  items.push_back(Command("find", web));
  items.push_back(Command("print", web));
  items.push_back(Entry("Copier le lien", "copylink", web));
  items.push_back(Command("external", web));
  items.push_back(Command("savepage", web));
  items.push_back(Command("downloads"));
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
  items.push_back(Command("importdata"));
  items.push_back(Command("exportdata"));
  items.push_back(Command("passwords"));
  items.push_back(Item::Separator());
  items.push_back(Command("prefs"));
  items.push_back(Command("about"));
  return items;
}

}  // namespace MoreMenu

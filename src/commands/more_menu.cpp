/*
 * Builds the toolbar popup's items from the rows of MenuLayout::More. Build starts an empty list
 * and Add appends to it row by row, calling itself for submenus; the caller's Facts go along
 * unchanged and decide what is enabled and what the slots hold. The history is the exception: it
 * is read straight from Settings at the time of the call, so the popup has to be rebuilt to show
 * later visits.
 */
#include "commands/more_menu.h"

#include "commands/bar_refresh.h"
#include "commands/menu_layout.h"
#include "core/history_store.h"
#include "core/loc.h"

namespace MoreMenu {
namespace {

using Item = platform::popup::Item;
using MenuLayout::Row;

// A command row's entry: its caption translated, enabled by its rule.
Item Command(const Row& row, const CommandRules::Facts& rules) {
  // Only the caption, tag and enabled state are passed on; the row's keys are not used in the
  // popup.
  return Item::Entry(Loc::T(MenuLayout::CaptionOf(row)), std::string(row.tag),
                     CommandRules::IsEnabled(row.tag, rules));
}

// Lets the titles be fewer than the addresses: a missing one reads as "" instead of running past
// the end.
std::string Field(const std::vector<std::string>& list, std::size_t i) { return i < list.size() ? list[i] : ""; }

std::vector<Item> HistoryEntries(const CommandRules::Facts& rules) {
  const auto& urls = Settings::History().URLs();
  // The placeholder is disabled and has no tag, so it cannot be chosen; "clearhist" is left out
  // too.
  if (urls.empty()) return {Item::Entry(Loc::T("(historique vide)"), "", false)};
  std::vector<Item> items;
  // Takes the first 25 in the store's order; the title and the address of an entry share the same
  // index.
  for (std::size_t i = 0; i < urls.size() && i < 25; ++i) {
    Item item;
    item.caption = BarRefresh::ShortTitle(Field(Settings::History().Titles(), i), urls[i]);
    item.tag = "go:" + urls[i];
    items.push_back(std::move(item));
  }
  items.push_back(Item::Separator());
  // Goes through Command so that its caption and enabling follow the registry and the rules like
  // any table row.
  items.push_back(Command({Row::Kind::Command, "clearhist"}, rules));
  return items;
}

// The refused pop-ups, newest first, under the caption with their count; nothing
// without a tab or a refusal.
std::vector<Item> BlockedEntries(const Row& row, const Facts& facts) {
  if (!facts.rules.has_tab || facts.blocked.empty()) return {};
  std::vector<Item> blocked;
  for (auto it = facts.blocked.rbegin(); it != facts.blocked.rend(); ++it) {
    Item item;
    item.caption = Loc::T("Ouvrir ") + BarRefresh::ShortTitle("", *it);
    item.tag = "newtabgo:" + *it;
    blocked.push_back(std::move(item));
  }
  // The row's caption ends in "(", so three refusals give "Fenêtres bloquées (3)".
  const std::string caption = Loc::T(row.caption) + std::to_string(facts.blocked.size()) + ")";
  return {Item::Submenu(caption, std::move(blocked))};
}

void Add(std::vector<Item>& items, MenuLayout::Rows rows, const Facts& facts) {
  for (const Row& row : rows) {
    switch (row.kind) {
      case Row::Kind::Separator:
        items.push_back(Item::Separator());
        break;
      case Row::Kind::Command:
        items.push_back(Command(row, facts.rules));
        break;
      case Row::Kind::Submenu: {
        std::vector<Item> entries;
        Add(entries, row.entries, facts);
        items.push_back(Item::Submenu(Loc::T(row.caption), std::move(entries)));
        break;
      }
      case Row::Kind::Slot:
        if (row.slot == MenuLayout::Slot::Favorites) {
          // Without a favorites source the submenu is still there but empty, so the popup keeps
          // its shape.
          items.push_back(facts.favorites ? Item::Later(Loc::T(row.caption), facts.favorites)
                                          : Item::Submenu(Loc::T(row.caption), {}));
        } else if (row.slot == MenuLayout::Slot::History) {
          items.push_back(Item::Submenu(Loc::T(row.caption), HistoryEntries(facts.rules)));
        } else if (row.slot == MenuLayout::Slot::Blocked) {
          // The list holds one submenu or nothing, so with no refusals the row vanishes
          // altogether.
          for (Item& item : BlockedEntries(row, facts)) items.push_back(std::move(item));
        }
        break;
      case Row::Kind::Edit:
      case Row::Kind::Quit:
        break;  // the bars' own
    }
  }
}

}  // namespace

std::vector<Item> Build(const Facts& facts) {
  std::vector<Item> items;
  Add(items, MenuLayout::More(), facts);
  return items;
}

}  // namespace MoreMenu

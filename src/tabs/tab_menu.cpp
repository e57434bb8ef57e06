/*
 * Builds the context menu of a tab and works out which tabs its close commands reach. Items reads
 * the tab and its window as they are at the call and leaves out or disables what does not fit; the
 * entries carry tags, and nothing is carried out here. The closing lists hold indexes of the
 * present strip, so they must be used before tabs are added or moved.
 */
#include "tabs/tab_menu.h"

#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings_tabs.h"
#include "core/text.h"
#include "tabs/split_panes.h"
#include "tabs/tab_groups.h"

namespace TabMenu {
namespace {

using platform::popup::Item;

// An entry with a translated caption.
Item Entry(const char* caption, const char* tag, bool enabled = true) {
  return Item::Entry(Loc::T(caption), tag, enabled);
}

Item GroupMenu(TabHost& window, const TabState& tab) {
  Item menu;
  menu.caption = Loc::T("Groupe d'onglets");
  menu.submenu.push_back(Entry("Nouveau groupe…", "tabgrpnew"));
  const std::vector<std::string> names = TabGroups::GroupNames(window);
  if (!names.empty()) menu.submenu.push_back(Item::Separator());
  for (const std::string& name : names) {
    Item group;
    group.caption = name;  // the user's own text: not translated
    // The name travels in the tag, such as tabgrp:Work for a group called Work. A name may hold
    // colons itself, so it is everything after the first one.
    group.tag = "tabgrp:" + name;
    group.checked = Text::EqualsNoCase(name, tab.GroupName());
    menu.submenu.push_back(std::move(group));
  }
  if (!tab.GroupName().empty()) {
    menu.submenu.push_back(Item::Separator());
    menu.submenu.push_back(Entry("Retirer du groupe", "tabgrpout"));
    menu.submenu.push_back(Entry("Fermer le groupe", "tabgrpclose"));
  }
  return menu;
}

}  // namespace

bool IsWebPage(const TabState& tab) { return !tab.PageURL().empty() && !OwnPage::IsNewTab(tab.PageURL()); }

std::vector<Item> Items(TabHost& window, int index) {
  std::vector<Item> items;
  const TabState* tab = window.Tabs().StateAt(index);
  if (!tab) return items;
  const bool web_page = IsWebPage(*tab);
  const bool current = index == window.Tabs().CurrentIndex();
  const int count = window.Tabs().Count();

  // A pinned tab keeps this entry even without a web page, so that it can be unpinned. Both
  // captions share one tag, whose meaning therefore depends on the tab's present state.
  if (!window.PrivateWindow() && (web_page || tab->Pinned())) {
    items.push_back(tab->Pinned() ? Entry("Désépingler l'onglet", "tabpin")
                                : Entry("Épingler l'onglet", "tabpin"));
    items.push_back(Item::Separator());
  }
  items.push_back(Entry("Nouvel onglet", "tabnew"));
  // AssignGroup ignores pinned tabs, so they are offered no group.
  if (!tab->Pinned()) items.push_back(GroupMenu(window, *tab));
  if (!current && !window.Split().Active() && !window.ResponsiveView() && count >= 2)
    items.push_back(Entry("Afficher en vue scindée avec l'onglet actif", "tabsplit"));
  if (Settings::Tabs().TabSleep && !current && web_page)
    items.push_back(tab->Sleeping() ? Entry("Réveiller l'onglet", "tabwake")
                                  : Entry("Mettre l'onglet en veille", "tabsleep"));
  items.push_back(Entry("Actualiser l'onglet", "tabreload"));
  items.push_back(Entry("Dupliquer l'onglet", "tabdup"));
  if (web_page) items.push_back(Entry("Copier le lien", "tabcopy"));
  if (count >= 2) items.push_back(Entry("Déplacer vers une nouvelle fenêtre", "tabdetach"));
  items.push_back(Item::Separator());
  items.push_back(Entry("Fermer l'onglet", "tabclose"));
  items.push_back(Entry("Fermer les autres onglets", "tabcloseothers", count >= 2));
  // Shown but disabled on the last tab: of 5 tabs, index 3 enables it and index 4 does not.
  items.push_back(Entry("Fermer les onglets à droite", "tabcloseright", index < count - 1));
  return items;
}

std::optional<std::string> GroupNameFrom(const std::optional<std::string>& typed) {
  if (!typed) return std::nullopt;
  // Trimmed first, so that blanks in front use up none of the 40 characters. The cut itself can
  // leave a blank at the end, which AssignGroup trims.
  const std::string name = Text::LeftChars(Text::Trim(*typed), kGroupNameChars);
  if (name.empty()) return std::nullopt;
  return name;
}

std::vector<int> GroupToClose(TabHost& window, int index) {
  std::vector<int> out;
  const TabState* tab = window.Tabs().StateAt(index);
  if (!tab || tab->GroupName().empty()) return out;
  const std::string group = tab->GroupName();
  // Members at 1, 3 and 4 give 4, 3, 1: closing 4 leaves 3 and 1 where they were. The tab at index
  // is among them.
  for (int i = window.Tabs().Count() - 1; i >= 0; --i) {
    const TabState& other = *window.Tabs().StateAt(i);
    if (!other.Pinned() && Text::EqualsNoCase(other.GroupName(), group)) out.push_back(i);
  }
  return out;
}

std::vector<int> OthersToClose(TabHost& window, int index) {
  std::vector<int> out;
  if (!window.Tabs().StateAt(index)) return out;
  for (int i = window.Tabs().Count() - 1; i >= 0; --i)
    if (i != index && !window.Tabs().StateAt(i)->Pinned()) out.push_back(i);
  return out;
}

std::vector<int> RightToClose(TabHost& window, int index) {
  std::vector<int> out;
  if (!window.Tabs().StateAt(index)) return out;
  // Index 2 of 5 tabs gives 4, 3; the last tab gives an empty list.
  for (int i = window.Tabs().Count() - 1; i > index; --i) out.push_back(i);
  return out;
}

}  // namespace TabMenu

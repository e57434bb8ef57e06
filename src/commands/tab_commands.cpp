#include "commands/tab_commands.h"

#include <optional>
#include <string>

#include "core/own_page.h"
#include "tabs/tab_list.h"

namespace TabCommands {

void NextTab(TabHost& window) {
  const int count = window.Tabs().Count();
  if (count < 2) return;
  TabList::SelectTab(window, (window.Tabs().CurrentIndex() + 1) % count);
}

void PrevTab(TabHost& window) {
  const int count = window.Tabs().Count();
  if (count < 2) return;
  TabList::SelectTab(window, (window.Tabs().CurrentIndex() + count - 1) % count);
}

bool SelectNumbered(TabHost& window, const std::string& key) {
  if (key.size() != 1 || key[0] < '1' || key[0] > '9') return false;
  const int count = window.Tabs().Count();
  const int index = key[0] == '9' ? count - 1 : key[0] - '1';
  if (index < 0 || index >= count) return false;
  TabList::SelectTab(window, index);
  return true;
}

void Reopen(TabHost& window) {
  TabList::ReopenClosed(window);
}

void Duplicate(TabHost& window) {
  TabState* tab = window.CurrentTabState();
  if (!tab) return;
  const std::string url = tab->PageURL();
  TabList::NewTab(window, url.empty() || OwnPage::IsNewTab(url) ? std::string() : url);
}

}  // namespace TabCommands

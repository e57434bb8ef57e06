#include "commands/tab_commands.h"

#include <string>

#include "core/own_page.h"
#include "tabs/tab_list.h"

namespace TabCommands {

void NextTab(TabHost& window) {
  const int count = window.TabCount();
  if (count < 2) return;
  TabList::SelectTab(window, (window.Fields().CurrentIndex + 1) % count);
}

void PrevTab(TabHost& window) {
  const int count = window.TabCount();
  if (count < 2) return;
  TabList::SelectTab(window, (window.Fields().CurrentIndex + count - 1) % count);
}

void Reopen(TabHost& window) {
  auto& closed = window.Fields().ClosedURLs;
  if (closed.empty()) return;
  std::string url = closed.back();
  closed.pop_back();
  TabList::NewTab(window, url);
}

void Duplicate(TabHost& window) {
  TabState* tab = window.CurrentTabState();
  if (!tab) return;
  const std::string url = tab->PageURL;
  TabList::NewTab(window, url.empty() || OwnPage::IsNewTab(url) ? std::string() : url);
}

}  // namespace TabCommands

#include "commands/tab_commands.h"

#include <optional>
#include <string>

#include "core/own_page.h"
#include "tabs/tab_list.h"

namespace TabCommands {

void NextTab(TabHost& window) {
  const int count = window.TabCount();
  if (count < 2) return;
  TabList::SelectTab(window, (window.Selected() + 1) % count);
}

void PrevTab(TabHost& window) {
  const int count = window.TabCount();
  if (count < 2) return;
  TabList::SelectTab(window, (window.Selected() + count - 1) % count);
}

void Reopen(TabHost& window) {
  if (std::optional<std::string> url = window.TakeClosed()) TabList::NewTab(window, *url);
}

void Duplicate(TabHost& window) {
  TabState* tab = window.CurrentTabState();
  if (!tab) return;
  const std::string url = tab->PageURL;
  TabList::NewTab(window, url.empty() || OwnPage::IsNewTab(url) ? std::string() : url);
}

}  // namespace TabCommands

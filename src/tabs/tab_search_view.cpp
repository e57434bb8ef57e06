/*
 * Passes page commands to the owning window, or drops them without one.
 */
#include "tabs/tab_search_view.h"

#include "tabs/tab_search_page.h"
#include "tabs/tab_search_window.h"

TabSearchView::TabSearchView() : PageView(TabSearchPage::kFileName) {}

void TabSearchView::HandCommand(const std::string& url) {
  if (Owner) Owner->Command(url);
}

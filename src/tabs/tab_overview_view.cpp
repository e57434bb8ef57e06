/*
 * Links the page to the overview it serves: commands and the load event pass through Owner, and
 * both are dropped while it is null.
 */
#include "tabs/tab_overview_view.h"

#include <utility>

#include "tabs/tab_overview_page.h"

TabOverviewView::TabOverviewView(std::string file, const platform::WebViewOptions& options)
    : PageView(file.empty() ? std::string(TabOverviewPage::kFileName) : std::move(file), options) {}

void TabOverviewView::HandCommand(const std::string& url) {
  if (Owner) Owner->OverviewCommand(url);
}

void TabOverviewView::Event_DocumentComplete() {
  if (Owner) Owner->OverviewLoaded();
}

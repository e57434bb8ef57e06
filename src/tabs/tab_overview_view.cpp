#include "tabs/tab_overview_view.h"

#include "tabs/tab_overview_page.h"

TabOverviewView::TabOverviewView() : PageView(TabOverviewPage::kFileName) {}

void TabOverviewView::HandCommand(const std::string& url) {
  if (Owner) Owner->OverviewCommand(url);
}

void TabOverviewView::Event_DocumentComplete() {
  if (Owner) Owner->OverviewLoaded();
}

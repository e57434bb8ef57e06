#include "pages/tab_overview_view.h"

#include "core/text.h"
#include "pages/own_page.h"
#include "tab/page_signals.h"
#include "tabs/tab_overview_page.h"

TabOverviewView::TabOverviewView() {
  OnNavigation = [this](const platform::NavigationRequest& request) {
    return Event_CancelLoad(request.url) ? platform::PolicyDecision::Cancel : platform::PolicyDecision::Allow;
  };
  OnLoadFinished = [this] { Event_DocumentComplete(); };
}

bool TabOverviewView::Event_CancelLoad(const std::string& url) {
  if (PageSignals::IsCommand(url)) {
    if (HostWin) HostWin->OverviewCommand(url);
    return true;
  }
  return !OwnPage::IsFile(url, TabOverviewPage::kFileName);
}

void TabOverviewView::Event_DocumentComplete() {
  if (HostWin) HostWin->OverviewLoaded();
}

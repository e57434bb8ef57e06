#include "pages/tab_search_view.h"

#include "pages/own_page.h"
#include "tab/page_signals.h"
#include "tabs/tab_search_page.h"
#include "tabs/tab_search_window.h"

TabSearchView::TabSearchView() {
  OnNavigation = [this](const platform::NavigationRequest& request) {
    return Event_CancelLoad(request.url) ? platform::PolicyDecision::Cancel : platform::PolicyDecision::Allow;
  };
}

bool TabSearchView::Event_CancelLoad(const std::string& url) {
  if (PageSignals::IsCommand(url)) {
    if (Owner) Owner->Command(url);
    return true;
  }
  return !OwnPage::IsFile(url, TabSearchPage::kFileName);
}

#include "pages/page_view.h"

#include <utility>

#include "core/own_page.h"
#include "tab/page_signals.h"

PageView::PageView(std::string file) : file_(std::move(file)) {
  OnNavigation = [this](const platform::NavigationRequest& request) {
    return Event_CancelLoad(request.url) ? platform::PolicyDecision::Cancel : platform::PolicyDecision::Allow;
  };
  OnNewWindow = [](const platform::NavigationRequest&) -> platform::WebView* { return nullptr; };
  OnLoadFinished = [this] { Event_DocumentComplete(); };
}

bool PageView::Event_CancelLoad(const std::string& url) {
  if (PageSignals::IsCommand(url)) {
    HandCommand(url);
    return true;
  }
  return !OwnPage::IsFile(url, file_);
}

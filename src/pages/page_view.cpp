#include "pages/page_view.h"

#include <utility>

#include "core/own_page.h"
#include "platform/timeline.h"
#include "tab/page_signals.h"

namespace {
// An own page is seen through where it draws nothing: its window's glass, or until it has drawn,
// the window beneath.
platform::WebViewOptions SeenThrough(platform::WebViewOptions options) {
  options.see_through = true;
  return options;
}
}  // namespace

PageView::PageView(std::string file, const platform::WebViewOptions& options)
    : platform::WebView(SeenThrough(options)), file_(std::move(file)) {
  OnNavigation = [this](const platform::NavigationRequest& request) {
    return Event_CancelLoad(request.url) ? platform::PolicyDecision::Cancel : platform::PolicyDecision::Allow;
  };
  OnNewWindow = [](const platform::NavigationRequest&) -> platform::WebView* { return nullptr; };
  OnLoadFinished = [this] { Event_DocumentComplete(); };
  if (platform::timeline::On())
    OnLoadCommitted = [this] {
      platform::timeline::Note("page: load committed");
      NoteNextDraw("page: view drawn after commit");
    };
  // A page may also post its commands: a message is never lost to the next
  // command, as a navigation can be. Heard only from the view's own page.
  ListenInPage(PageSignals::kCommandMessage, [this](const std::string& text) {
    if (PageSignals::IsCommand(text) && OwnPage::IsFile(URL(), file_)) HandCommand(text);
  });
}

bool PageView::Event_CancelLoad(const std::string& url) {
  if (PageSignals::IsCommand(url)) {
    HandCommand(url);
    return true;
  }
  return !OwnPage::IsFile(url, file_);
}

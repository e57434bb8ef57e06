#include "passwords/password_view.h"

#include "passwords/password_page.h"
#include "passwords/password_window.h"

PasswordView::PasswordView(const platform::WebView* related)
    : PageView(PasswordPage::kFileName, platform::WebViewOptions{.related = related}) {}

void PasswordView::Event_DocumentComplete() {
  if (Owner) Owner->Event_PageLoaded();
}

void PasswordView::HandCommand(const std::string& url) {
  if (Owner) Owner->Command(url);
}

#include "passwords/password_view.h"

#include "pages/own_page.h"
#include "passwords/password_page.h"

PasswordView::PasswordView() {
  OnNavigation = [this](const platform::NavigationRequest& request) {
    return Event_CancelLoad(request.url) ? platform::PolicyDecision::Cancel : platform::PolicyDecision::Allow;
  };
  // Links of the page never open windows.
  OnNewWindow = [](const platform::NavigationRequest&) -> platform::WebView* { return nullptr; };
}

// The manager's commands come with the password manager's work.
bool PasswordView::Event_CancelLoad(const std::string& url) {
  return !OwnPage::IsFile(url, PasswordPage::kFileName);
}

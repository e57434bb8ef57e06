#include "passwords/password_view.h"

#include "passwords/password_page.h"
#include "passwords/password_window.h"

PasswordView::PasswordView() : PageView(PasswordPage::kFileName) {}

void PasswordView::HandCommand(const std::string& url) {
  if (Owner) Owner->Command(url);
}

#include "passwords/password_form_view.h"

#include "passwords/password_edit_window.h"

PasswordFormView::PasswordFormView(const std::string& file) : PageView(file) {}

void PasswordFormView::Event_DocumentComplete() {
  if (Owner) Owner->PageReady();
}

void PasswordFormView::HandCommand(const std::string& url) {
  if (Owner) Owner->Command(url);
}

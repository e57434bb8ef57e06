#include "passwords/password_import_window.h"

PasswordImportWindow* PasswordImportWindow::MakeAndShow() {
  auto* window = new PasswordImportWindow();
  window->OpenAndShow();
  return window;
}

#include "window/service_hooks.h"

#include "autofill/autofill.h"
#include "passwords/password_prompt_window.h"

namespace ServiceHooks {

void Install() {
  Autofill::WatchTabs();
  PasswordPromptWindow::ServeVault();
}

}  // namespace ServiceHooks

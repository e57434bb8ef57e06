/*
 * Sets up autofill's tab watching, the password prompt's vault service and the downloads views in
 * one call.
 */
#include "window/service_hooks.h"

#include "autofill/autofill.h"
#include "downloads_ui/downloads_views.h"
#include "passwords/password_prompt_window.h"

namespace ServiceHooks {

void Install() {
  Autofill::WatchTabs();
  PasswordPromptWindow::ServeVault();
  DownloadsViews::Register();
}

}  // namespace ServiceHooks

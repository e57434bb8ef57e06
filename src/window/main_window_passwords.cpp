// The vault's logins on this window: the password manager and the key tool's fill.
#include <algorithm>
#include <memory>

#include "autofill/account_menu.h"
#include "autofill/autofill.h"
#include "autofill/login_watch.h"
#include "autofill/save_card.h"
#include "core/host_key.h"
#include "core/loc.h"
#include "core/main_windows.h"
#include "core/pw_tools.h"
#include "core/text.h"
#include "passwords/password_edit_window.h"
#include "passwords/password_page.h"
#include "passwords/password_window.h"
#include "passwords/totp.h"
#include "platform/crypto.h"
#include "platform/dialogs.h"
#include "tab/browser_tab.h"
#include "tabs/tab_layout.h"
#include "vault/vault.h"
#include "window/main_window.h"
#include "window/window_parts.h"

namespace {

// The window of that number is still open and not closing: the unlock's
// prompt is modal, and the window may close and go while it is up.
bool StillOpen(int id, const MainWindow* window) {
  return MainWindows::ById(id) == static_cast<const MainWindowHooks*>(window) && !window->IsClosing();
}

}  // namespace

LoadFollower& MainWindow::Loads() { return parts_->Login(); }

void MainWindow::ShowPasswords() {
  if (WindowClosed) return;
  const int id = MainWindows::IdOf(this);
  // The manager is made, unshown and locked, while the question is up, its
  // view drawn out of sight in this window: once the vault opens only its
  // entries are left to draw. It starts in the ready start page's web process
  // when there is one, so no process of its own is started nor left behind.
  PasswordWindow* ahead = nullptr;
  if (!PasswordPage::Current && !Vault::IsActive())
    ahead = PasswordWindow::MakeAhead({.related = OverviewShare(), .park_in = this, .park_x = TabLayout::kParkedX});
  const std::weak_ptr<char> ahead_life = ahead ? ahead->LifeToken() : std::weak_ptr<char>();
  const Vault::Opened result = Vault::Unlock(Loc::T("afficher vos mots de passe"));
  // Closed meanwhile (the program quitting, say), it is gone or going.
  if (ahead && (ahead_life.expired() || ahead->IsClosed())) ahead = nullptr;
  if (ahead && (result != Vault::Opened::kOpen || !StillOpen(id, this) || PasswordPage::Current)) {
    ahead->Discard();
    ahead = nullptr;
  }
  if (result == Vault::Opened::kCancelled || !StillOpen(id, this)) return;
  if (result != Vault::Opened::kOpen) {
    ShowVaultError(result);
    return;
  }
  if (ahead) {
    ahead->ShowMadeAhead();
    return;
  }
  if (PasswordWindow* open = PasswordPage::Current) {
    open->PushData();
    open->Show();
    return;
  }
  PasswordWindow::MakeAndShow();
}

void MainWindow::ShowVaultError(Vault::Opened result) {
  platform::dialogs::Ask(
      {Loc::T("Le coffre de mots de passe n'a pas pu s'ouvrir."), Vault::ErrorText(result), {"OK"}}, this);
}

void MainWindow::HandleAutofillMenu(const std::string& tag) {
  if (Text::EqualsNoCase(tag, "passwords")) {
    ShowPasswords();
    return;
  }
  if (Text::EqualsNoCase(tag, "pwnew")) {
    if (BrowserTab* tab = CurrentTab()) {
      PasswordEditWindow form;
      form.SetupNew(tab->State().PageURL());
      form.ShowModal(this);
      if (!form.IsClosed()) form.Close();
    }
    return;
  }
  if (Text::StartsWithNoCase(tag, "pwfill:")) FillCredential(CurrentTab(), Vault::IndexOfID(tag.substr(7)));
  if (Text::StartsWithNoCase(tag, "pwcode:")) {
    const int index = Vault::IndexOfID(tag.substr(7));
    if (index < 0) return;
    int seconds_left = 0, period = 0;
    if (const std::string code = Totp::Code(Vault::OTPAt(index).view(), seconds_left, period); !code.empty())
      PwTools::CopyText(code);
  }
}

void MainWindow::FillCredential(BrowserTab* tab, int index, bool submit) {
  if (!tab || index < 0) return;
  const std::string host = Vault::HostOfURL(tab->State().PageURL());
  // Only a live account of the page's site, whatever the caller passed: the
  // entry may have changed since the menu was built.
  const std::vector<int> site = Vault::FindForHost(host);
  if (std::find(site.begin(), site.end(), index) == site.end()) return;
  if (!AccountMenu::FillablePage(tab->State().PageURL())) return;
  // The main frame only, in the login world: no frame of another host, and
  // the page's own scripts cannot swap the value setter.
  std::string fill = Autofill::FillScript(Vault::UserAt(index), Vault::PassAt(index).view());
  std::string guarded = AccountMenu::Guarded(host, fill);
  platform::crypto::Wipe(fill);
  tab->RunScriptIn(Autofill::kWorld, guarded);
  platform::crypto::Wipe(guarded);
  if (submit) tab->RunScriptIn(Autofill::kWorld, AccountMenu::Guarded(host, Autofill::SubmitScript()));
}

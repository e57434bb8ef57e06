// The vault's logins on this window: the password manager and the key tool's fill.
#include <algorithm>

#include "autofill/account_menu.h"
#include "autofill/autofill.h"
#include "core/loc.h"
#include "core/main_windows.h"
#include "core/text.h"
#include "passwords/password_page.h"
#include "passwords/password_window.h"
#include "passwords/save_popover.h"
#include "platform/dialogs.h"
#include "tab/browser_tab.h"
#include "vault/host_key.h"
#include "vault/vault.h"
#include "window/main_window.h"

namespace {

// A page that may receive a password: https, or http on localhost.
bool FillablePage(const std::string& url) {
  return Text::StartsWithNoCase(url, "https://") || MainWindow::IsLocalhostURL(url);
}

// The window of that number is still open and not closing: the unlock's
// prompt is modal, and the window may close and go while it is up.
bool StillOpen(int id, const MainWindow* window) {
  return MainWindows::ById(id) == static_cast<const MainWindowHooks*>(window) && !window->WindowClosed;
}

}  // namespace

bool MainWindow::IsLocalhostURL(const std::string& url) {
  if (!Text::StartsWithNoCase(url, "http://")) return false;
  const std::string host = Vault::HostOfURL(url);
  return host == "localhost" || host.rfind("localhost:", 0) == 0;
}

void MainWindow::PlaceSave() {
  const int w = SavePopover::CardWidth();
  const int h = SavePopover::CardHeight(SaveMode);
  const int x = std::max(8, ContentSize().width - w - 14);
  const platform::Rect display = AddressDisplay.Frame();
  const int top = display.y + display.height;
  SaveBack.SetFrame({x, top + 8, w, h});
  SavePanel.SetFrame({x - 16, top + 4, w + 32, h + 28});
}

void MainWindow::ShowPasswords() {
  if (WindowClosed) return;
  const int id = MainWindows::IdOf(this);
  const int result = Vault::Unlock(Loc::T("afficher vos mots de passe"));
  if (result == 1 || !StillOpen(id, this)) return;
  if (result != 0) {
    ShowVaultError(result);
    return;
  }
  if (PasswordWindow* open = PasswordPage::Current) {
    open->PushData();
    open->Show();
    return;
  }
  PasswordWindow::MakeAndShow();
}

void MainWindow::ShowVaultError(int code) {
  platform::dialogs::Ask(
      {Loc::T("Le coffre de mots de passe n'a pas pu s'ouvrir."), Vault::ErrorText(code), {"OK"}}, this);
}

void MainWindow::AutofillClicked() {
  BrowserTab* tab = CurrentTab();
  if (!tab) return;
  if (!FillablePage(tab->PageURL)) {
    platform::dialogs::Ask(
        {Loc::T("Remplissage refusé sur cette page"),
         Loc::T("La page n'est pas sécurisée (http) : un mot de passe rempli ici pourrait être "
                "lu par d'autres. Les mots de passe ne se remplissent que sur des pages https."),
         {"OK"}},
        this);
    return;
  }
  const int id = MainWindows::IdOf(this);
  const int result = Vault::Unlock(Loc::T("remplir le mot de passe de ce site"));
  if (result == 1 || !StillOpen(id, this)) return;
  if (result != 0) {
    ShowVaultError(result);
    return;
  }
  // The tab may have closed while the prompt was up.
  if (CurrentTab() != tab) return;
  const std::string host = Vault::HostOfURL(tab->PageURL);
  const std::vector<int> list = Vault::FindForHost(host);
  if (const int only = AccountMenu::DirectFill(host, list); only >= 0) {
    FillCredential(tab, only);
    return;
  }
  platform::View& anchor = KeyButton.IsVisible() ? static_cast<platform::View&>(KeyButton) : AddressDisplay;
  platform::popup::Show(anchor, AccountMenu::Items(host, list), [this](const std::string& tag) {
    if (!WindowClosed) HandleAutofillMenu(tag);
  });
}

void MainWindow::HandleAutofillMenu(const std::string& tag) {
  if (Text::EqualsNoCase(tag, "passwords")) {
    ShowPasswords();
    return;
  }
  if (Text::StartsWithNoCase(tag, "pwfill:")) FillCredential(CurrentTab(), Vault::IndexOfID(tag.substr(7)));
}

void MainWindow::FillCredential(BrowserTab* tab, int index) {
  if (!tab || index < 0) return;
  const std::string host = Vault::HostOfURL(tab->PageURL);
  // Only a live account of the page's site, whatever the caller passed: the
  // entry may have changed since the menu was built.
  const std::vector<int> site = Vault::FindForHost(host);
  if (std::find(site.begin(), site.end(), index) == site.end()) return;
  if (!FillablePage(tab->PageURL)) return;
  tab->Web().RunScript(
      AccountMenu::Guarded(host, Autofill::FillScript(Vault::UserAt(index), Vault::PassAt(index))));
}

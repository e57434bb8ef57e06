#include "passwords/password_prompt_window.h"

#include "core/loc.h"
#include "core/text.h"
#include "platform/timeline.h"
#include "vault/mac_auth.h"

namespace {

constexpr long long kMaxTries = 5;
constexpr std::size_t kDetailChars = 150;

platform::PasswordDialog::Texts DialogTexts() {
  return {Loc::T("Authentification"), Loc::T("Mot de passe de la session"), Loc::T("Mot de passe"),
          Loc::T("Annuler"), Loc::T("Déverrouiller")};
}

}  // namespace

PasswordPromptWindow::PasswordPromptWindow() : dialog_(DialogTexts()) {
  dialog_.OnOK = [this](const std::string& typed) { OKButton_Pressed(typed); };
  dialog_.OnCancel = [this] { CancelButton_Pressed(); };
}

void PasswordPromptWindow::ServeVault() {
  MacAuth::SetPasswordPrompt([](const std::string& reason) {
    PasswordPromptWindow prompt;
    prompt.Setup(reason);
    prompt.ShowModal();
    return prompt.Accepted;
  });
}

void PasswordPromptWindow::Setup(const std::string& reason) {
  dialog_.SetMessage(Loc::F("Entrez le mot de passe de votre session Mac pour {1}.", reason));
  if (!MacAuth::Detail.empty())
    dialog_.SetError(Loc::F("Touch ID indisponible : {1}", Text::LeftChars(MacAuth::Detail, kDetailChars)));
  dialog_.FocusField();
}

void PasswordPromptWindow::ShowModal() { dialog_.RunModal(); }

void PasswordPromptWindow::OKButton_Pressed(const std::string& typed) {
  if (typed.empty()) {
    dialog_.FocusField();
    return;
  }
  platform::timeline::Note("auth: checking");
  dialog_.SetBusy(true, Loc::T("Vérification…"));
  MacAuth::CheckPassword(typed, [this, alive = std::weak_ptr<bool>(alive_)](bool accepted) {
    if (alive.expired() || dialog_.Closed()) return;  // cancelled meanwhile
    Check_Answered(accepted);
  });
}

void PasswordPromptWindow::Check_Answered(bool accepted) {
  platform::timeline::Note("auth: answered");
  dialog_.SetBusy(false);
  if (accepted) {
    Accepted = true;
    dialog_.ClearField();
    dialog_.Close();
    return;
  }
  ++Tries;
  dialog_.ClearField();
  if (Tries >= kMaxTries) {
    Accepted = false;
    dialog_.Close();
    return;
  }
  dialog_.SetError(Loc::T("Mot de passe incorrect."));
  dialog_.FocusField();
}

void PasswordPromptWindow::CancelButton_Pressed() {
  Accepted = false;
  dialog_.ClearField();
  dialog_.Close();
}

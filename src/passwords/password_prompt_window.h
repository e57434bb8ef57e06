#pragma once
// The dialog that asks for the session password before the vault opens. Up
// to five wrong passwords; the typed text only ever reaches the check, which
// runs off the main loop while the dialog says that it is checking.

#include <memory>

#include "platform/password_dialog.h"

class PasswordPromptWindow {
 public:
  PasswordPromptWindow();

  // Makes this dialog the one the vault asks the session password with
  // (MacAuth::SetPasswordPrompt); done once at start-up.
  static void ServeVault();

  // The request, completing "Entrez le mot de passe de votre session Mac pour
  // {1}.", and why other ways were unavailable when there is a reason.
  void Setup(const std::string& reason);
  // Returns once the dialog has closed; Accepted then tells the outcome.
  void ShowModal();

  // The default button with the field's text: empty puts the focus back;
  // anything else is checked, the dialog busy meanwhile.
  void OKButton_Pressed(const std::string& typed);
  // The check's answer: an accepted password closes the dialog accepted; the
  // fifth wrong one closes it refused; a wrong one before that says so and stays.
  void Check_Answered(bool accepted);
  void CancelButton_Pressed();

  bool Accepted = false;
  long long Tries = 0;  // wrong passwords typed in this dialog

  const platform::PasswordDialog& Dialog() const { return dialog_; }

 private:
  platform::PasswordDialog dialog_;
  // Gone with the window: an answer that comes back later finds it expired.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

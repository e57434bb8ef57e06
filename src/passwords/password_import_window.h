#pragma once
// The password import wizard's window, 560 x 560. The manager page opens a
// new one for each import it asks for; several may be open at once, each
// with its own logins.

#include "cards/wizard_window.h"
#include "passwords/import_wizard.h"

class PasswordImportWindow : public WizardWindow<ImportWizard> {
 public:
  // Makes the window, centred on the main screen, and shows it.
  static PasswordImportWindow* MakeAndShow();

  ImportWizard& Wizard() { return Card(); }

 private:
  PasswordImportWindow() : WizardWindow("Importer des mots de passe") {}
};

#pragma once
// The import wizard's window, 560 x 560. Each "importdata" command opens one
// more; the windows do not know of each other.

#include "cards/wizard_window.h"
#include "importexport_ui/browser_import_wizard.h"

class ImportWindow : public WizardWindow<BrowserImportWizard> {
 public:
  // Makes the window, looks for the sources, and shows it centred on the main screen.
  static ImportWindow* MakeAndShow(FavoritesStore& favorites);

 private:
  explicit ImportWindow(FavoritesStore& favorites);
};

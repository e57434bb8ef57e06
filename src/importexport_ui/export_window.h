#pragma once
// The export wizard's window, 560 x 560. Each "exportdata" command opens one
// more; the windows do not know of each other.

#include "cards/wizard_window.h"
#include "importexport_ui/export_wizard.h"

class ExportWindow : public WizardWindow<ExportWizard> {
 public:
  // Makes the window, reads the counts, and shows it centred on the main screen.
  static ExportWindow* MakeAndShow(const FavoritesStore& favorites);

 private:
  explicit ExportWindow(const FavoritesStore& favorites) : WizardWindow("Exporter vos données", favorites) {}
};

#include "importexport_ui/import_window.h"

ImportWindow::ImportWindow() : WizardWindow("Importer depuis un autre navigateur") {
  Stage.OnMouseWheel = [this](const platform::WheelEvent& e) { return Card().Stage_MouseWheel(e.delta_y); };
}

ImportWindow* ImportWindow::MakeAndShow() {
  auto* window = new ImportWindow();
  window->OpenAndShow();
  return window;
}

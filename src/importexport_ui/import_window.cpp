#include "importexport_ui/import_window.h"

ImportWindow::ImportWindow(FavoritesStore& favorites)
    : WizardWindow("Importer depuis un autre navigateur", favorites) {
  Stage.OnMouseWheel = [this](const platform::WheelEvent& e) { return Card().Stage_MouseWheel(e.delta_y); };
}

ImportWindow* ImportWindow::MakeAndShow(FavoritesStore& favorites) {
  auto* window = new ImportWindow(favorites);
  window->OpenAndShow();
  return window;
}

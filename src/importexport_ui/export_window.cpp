#include "importexport_ui/export_window.h"

ExportWindow* ExportWindow::MakeAndShow(const FavoritesStore& favorites) {
  auto* window = new ExportWindow(favorites);
  window->OpenAndShow();
  return window;
}

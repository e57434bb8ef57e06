#include "importexport_ui/export_window.h"

ExportWindow* ExportWindow::MakeAndShow() {
  auto* window = new ExportWindow();
  window->OpenAndShow();
  return window;
}

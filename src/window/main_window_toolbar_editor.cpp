// The toolbar editor, opened from a main window: one for the whole application.
#include "toolbar/toolbar_edit_window.h"
#include "window/main_window.h"

void MainWindow::ShowToolbarEditor() { ToolbarEditWindow::ShowOne(); }

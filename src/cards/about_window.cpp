#include "cards/about_window.h"

// The box itself comes with the card windows.
void AboutWindow::MakeAndShow() {}

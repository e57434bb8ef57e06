#include "prefs/prefs_window.h"

namespace PrefsPage {
PrefsWindow* Current = nullptr;
}

// The window itself comes with the preferences.
PrefsWindow* PrefsWindow::MakeAndShow() { return nullptr; }

void PrefsWindow::Show() {}

#include "prefs/default_browser.h"

namespace DefaultBrowser {

// The launcher that makes the program known is written by the application's
// own start-up; the default-browser choice itself comes with the preferences.
void RegisterSelf() {}

}  // namespace DefaultBrowser

#pragma once
// The program as the desktop's default browser.

namespace DefaultBrowser {

// Makes the running program known to the desktop as a browser.
void RegisterSelf();

}  // namespace DefaultBrowser

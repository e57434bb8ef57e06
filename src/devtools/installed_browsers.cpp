#include "devtools/installed_browsers.h"

#include "platform/launcher.h"

namespace DevTools {

std::vector<std::string> InstalledBrowsers() { return platform::WebBrowserNames(); }

}  // namespace DevTools

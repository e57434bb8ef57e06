#include "devtools/installed_browsers.h"

namespace DevTools {

// The lookup comes with the developer tools; until then none is found and
// the menu's entry stays empty.
std::vector<std::string> InstalledBrowsers() { return {}; }

}  // namespace DevTools

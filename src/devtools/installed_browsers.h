#pragma once
// The other browsers installed on this computer, offered by the developer
// menu's "open the page with" entries.

#include <string>
#include <vector>

namespace DevTools {

// Their names, in the order the menu lists them.
std::vector<std::string> InstalledBrowsers();

}  // namespace DevTools

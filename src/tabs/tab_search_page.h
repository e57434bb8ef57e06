#pragma once
// The tab search page: a card over all windows of one privacy that lists
// their tabs to filter, jump to or close.

#include <string>

namespace TabSearchPage {

// The page's data: "[", the tab list pieces of the main windows of that
// privacy joined by "," (windows without tabs left out), "]". Each window is
// numbered by its place among the open main windows, counting those left out.
std::string DataJS(bool private_windows);

}  // namespace TabSearchPage

#pragma once
// The title a tab goes by in the strip, the window's title and the pages
// that list tabs.

#include <string>

namespace TabTitles {

// The page title unless blank, else "Nouvel onglet" for an empty or internal
// address, else the address.
std::string Of(const std::string& page_title, const std::string& page_url);
// What hovering a tab shows of it: the whole title, then on a line of its own
// the address of a web page that the title does not already give.
std::string Tooltip(const std::string& page_title, const std::string& page_url);

}  // namespace TabTitles

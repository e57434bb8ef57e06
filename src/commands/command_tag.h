#pragma once
// How a command tag reaches its command: the frame of a main window's one
// dispatcher. A tag is an exact word ("newtab") or a prefix with an argument
// ("go:" and an address); both match without regard to letter case, and the
// argument is kept as it is. The order of the tests: the registry's prefixes,
// then the close key's own rule (a secondary window in front is closed instead
// of a tab), then the exact tags. A tag that names no command does nothing.

#include <functional>
#include <string>
#include <string_view>

namespace CommandTag {

enum class Route {
  Nothing,           // no command: nothing happens, nothing is said
  Language,          // "applang:" with a language code ("" for the desktop's)
  CloseFrontWindow,  // "closetab" while a secondary window is in front
  Go,                // "go:" with an address or search text
  NewTabGo,          // "newtabgo:" with an address
  SelectTab,         // "tab:" with a 0-based index
  DevOpen,           // "devopen:" with an application
  DevUA,             // "devua:" with a user-agent kind ("" for "default")
  DevRwd,            // "devrwd:" with a responsive-size key
  Command,           // an exact tag, in name
};

// Which work carries a command out.
enum class Group {
  None,
  TabsAndWindows,  // tabs, windows, navigation, the address field
  PageTools,       // find, zoom, reader, sharing, printing, PDFs, site settings, highlights
  Application,     // favorites, history, downloads, files, the program's windows
  Developer,       // developer tools, the language, web apps
};

struct Resolved {
  Route route = Route::Nothing;
  Group group = Group::None;
  std::string name;  // the exact tag in lower case, or the prefix ("go:")
  std::string arg;   // the argument of a prefixed tag, unchanged
  int index = 0;     // the argument of "tab:" as a number
};

// front_is_secondary is asked only for "closetab": whether the application's
// frontmost window is another than a main window.
Resolved Resolve(std::string_view tag, const std::function<bool()>& front_is_secondary);

// The leading number of a text (after white space, with a sign and a
// fraction), the fraction dropped toward zero; 0 without one.
int TabNumber(std::string_view text);

// The group of an exact tag in lower case; None for a word that names no command.
Group GroupOf(std::string_view name);

}  // namespace CommandTag

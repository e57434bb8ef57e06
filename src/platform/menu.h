#pragma once
// A menu bar described as data: menus of items, each item naming the
// application action it runs and its shortcut in the design's notation
// ("Cmd-N", "Cmd-Shift-J", "Cmd-,"), where Cmd is the Ctrl key here.

#include <string>
#include <vector>

namespace platform {

struct MenuItem {
  std::string caption;   // shown text; empty with separator
  std::string action;    // application action run when chosen; empty for none
  std::string shortcut;  // "Cmd-" / "Cmd-Shift-" / "Cmd-Alt-" followed by a key, or empty
  bool separator = false;
};

struct Menu {
  std::string title;
  std::vector<MenuItem> items;
};

using MenuBar = std::vector<Menu>;

// The toolkit's accelerator for a shortcut ("Cmd-Shift-N" gives
// "<Primary><Shift>n"); empty when the shortcut cannot be read.
std::string AcceleratorFor(const std::string& shortcut);

}  // namespace platform

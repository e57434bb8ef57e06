#pragma once
// The menu bar of a window. A window shows the bar it owns (MenuBar::Owner)
// in a band of its own at its top, the content pushed down under it, while
// the user has it out: a tap of Alt shows it, F10
// shows it with its first menu open, and it goes again when a menu closes,
// on Escape, on a press elsewhere or when the window loses the focus. The
// bar's shortcuts work in the window at all times. A window given another
// window's bar shows nothing and takes its shortcuts: they run in the window
// that owns the bar. Before a menu shows and before a shortcut runs an item,
// the bar hears MenuBar::Selected.

#include <memory>
#include <string>
#include <vector>

#include "platform/menu.h"

namespace platform {

class Window;

void SetWindowMenuBar(Window& window, std::shared_ptr<MenuBar> bar);
// Null when the window has none.
std::shared_ptr<MenuBar> WindowMenuBar(const Window& window);

namespace menu_bar_testing {

// An entry of the menu bar as the toolkit shows it.
struct ShownItem {
  std::string caption;  // "-" for a separator
  std::string accel;    // the keys as shown ("Maj+Ctrl+T" in French); empty for none
  bool enabled = true;
  bool checked = false;
  bool visible = true;
  bool has_icon = false;
  std::vector<ShownItem> entries;
};

// What the user sees of the window's own bar: its menus with their entries
// (separators that would end or double up are left out), after the bar was
// last brought out; empty when the window shows none.
std::vector<ShownItem> Shown(const Window& window);
// Brings the bar out as a tap of Alt does; false when the window shows none.
bool BringOut(Window& window);
// Puts the bar away as Escape does.
void PutAway(Window& window);
bool IsOut(const Window& window);
// The place in Shown of the menu open on the screen; -1 when none is.
int OpenMenu(const Window& window);
// Chooses the entry at that path of Shown (menu, entry, entries of a
// submenu...) as a click would; false when there is none.
bool Choose(Window& window, const std::vector<int>& path);
// How many toolkit menus the bars have made for submenus so far.
int SubmenusMade();
// How many entries of the toolkit the bars have made so far.
int EntriesMade();
// How many entries of that menu of Shown the toolkit holds as shown; -1 when
// there is no such menu.
int ShownEntries(const Window& window, int menu);
// How many entries kept menus had to hide as they opened again.
int HiddenAtOpening();

}  // namespace menu_bar_testing
}  // namespace platform

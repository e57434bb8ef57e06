#pragma once
// The fixed entries of the menus, in order: the menu bars (also the one
// without a window), the application's own menu and the toolbar's more popup. Command rows name a registry tag and
// take its caption and shortcut unless this place has its own; edit rows name
// the editing command of the focused control. The entries that change with the
// state (favorites, history, windows, blocked pop-ups, installed browsers,
// languages) are the window's: the bars add them after the fixed rows or in
// their slots, the popup fills its slots with them.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_registry.h"
#include "platform/menu.h"

namespace MenuLayout {

// The entries that the window's state fills: the popup's submenus, the
// developer menu's browsers and languages in the slot's place.
enum class Slot { None, Favorites, History, Blocked, Browsers, Languages };

struct Row {
  enum class Kind { Separator, Command, Edit, Quit, Submenu, Slot };
  Kind kind = Kind::Separator;
  std::string_view tag;       // a command's tag; an edit row's edit name ("EditCopy")
  // An edit, quit or submenu row's caption; a command's where this place words it otherwise.
  std::string_view caption;
  CommandRegistry::Keys keys;  // an edit or quit row's key; a command's where own_keys is set
  bool own_keys = false;
  // Where the desktop shows a command: in its menu, or in the application's own.
  platform::MenuItemKind place = platform::MenuItemKind::Plain;
  // The translated caption is followed by the product's name, then by this.
  bool named = false;
  std::string_view after_name;
  // A command's caption is a name (of a browser, a device), not a text of the tables.
  bool proper_name = false;
  std::span<const Row> entries;  // a submenu's
  Slot slot = Slot::None;        // a slot row's
};

using Rows = std::span<const Row>;

struct BrowserBar {
  Rows file, edit_top, edit, view, history, favorites, developer, window, help;
};
struct AppBar {
  Rows file, edit_top, edit, view, history, window;
};

// The application's bar while no window is open.
struct IdleBar {
  Rows file, edit, help;
};

const BrowserBar& Browser();
const AppBar& WebApp();
const IdleBar& Idle();
// The toolbar's more popup.
Rows More();

// Every list of the bars and the popup, submenus too, for the checks that each names real commands.
std::vector<Rows> All();

// The caption and keys a command row shows: its own, else the registry's.
std::string_view CaptionOf(const Row& row);
CommandRegistry::Keys KeysOf(const Row& row);

// Makes the command item of a caption (before translation), a tag and keys.
using MakeCommand = std::function<std::unique_ptr<platform::MenuItem>(const std::string& caption, const std::string& tag,
                                                                      const CommandRegistry::Keys& keys)>;
// The item of a registry command, under its caption and keys.
std::unique_ptr<platform::MenuItem> Item(std::string_view tag, const MakeCommand& make);
// Appends a slot's entries to the menu.
using FillSlot = std::function<void(Slot slot, platform::MenuItem& menu)>;
// Appends the rows to the menu: command items through make, with name after
// the named ones; edit and quit items, separators and submenus of their own;
// the entries of a slot through fill.
void Append(platform::MenuItem& menu, Rows rows, const MakeCommand& make, std::string_view name = {},
            const FillSlot& fill = {});

}  // namespace MenuLayout

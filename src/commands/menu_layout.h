#pragma once
// The fixed entries of the menu bars, in order: command rows name a registry
// tag and take its caption and shortcut unless this place has its own; edit
// rows name the editing command of the focused control. The entries that
// change with the state (favorites, history, windows, the product's name) are
// added by the window that builds the bar.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_registry.h"
#include "platform/menu.h"

namespace MenuLayout {

struct Row {
  enum class Kind { Separator, Command, Edit };
  Kind kind = Kind::Separator;
  std::string_view tag;       // a command's tag; an edit row's edit name ("EditCopy")
  std::string_view caption;   // an edit row's caption; a command's where this place words it otherwise
  CommandRegistry::Keys keys;  // an edit row's key; a command's where own_keys is set
  bool own_keys = false;
};

using Rows = std::span<const Row>;

struct BrowserBar {
  Rows file, edit_top, edit, view, highlights, view_end, history, favorites, window, help_end, dev_tools;
};
struct AppBar {
  Rows file, edit_top, edit, view, history, window;
};

const BrowserBar& Browser();
const AppBar& WebApp();

// Every list of both bars, for the checks that each names real commands.
std::vector<Rows> All();

// The caption and keys a command row shows: its own, else the registry's.
std::string_view CaptionOf(const Row& row);
CommandRegistry::Keys KeysOf(const Row& row);

// Makes the command item of a caption (before translation), a tag and keys.
using MakeCommand = std::function<std::unique_ptr<platform::MenuItem>(const std::string& caption, const std::string& tag,
                                                                      const CommandRegistry::Keys& keys)>;
// The item of a registry command, under its caption and keys.
std::unique_ptr<platform::MenuItem> Item(std::string_view tag, const MakeCommand& make);
// Appends the rows to the menu: command items through make, edit items and separators of their own.
void Append(platform::MenuItem& menu, Rows rows, const MakeCommand& make);

}  // namespace MenuLayout

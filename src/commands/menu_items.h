#pragma once
// The items of the menus that windows build in code: a command item is a
// translated caption, a command tag and an optional shortcut, enabled, with
// automatic enabling off so that the enablement rules alone decide; a
// standard edit item names the editing command the focused control carries
// out. Menu titles and separators carry no tag.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_registry.h"
#include "platform/menu.h"

namespace MenuItems {

// "Ctrl" with control, "Cmd", then "Opt" with option, then "Shift" with shift,
// then the key, joined by "-": "T" with shift gives "Cmd-Shift-T", "-" alone "Cmd--".
std::string ShortcutText(const CommandRegistry::Keys& keys);

// The keys that run a shortcut text as the menus show them, in the interface's
// language, whatever the desktop's: Shift ("Maj" in French), Ctrl, Alt, then
// the key (a letter in capitals, Delete as the keyboard names it), joined by
// "+": "Cmd-Shift-T" shows "Maj+Ctrl+T" in French, "Shift+Ctrl+T" in English.
// Empty for a text without keys.
std::string KeyLabel(const std::string& shortcut);

// The keys that this desktop's browsers give the command of the tag besides
// its shortcut (Alt+Left for "back", F5 for "reload", the mouse's back button...).
std::vector<platform::ShortcutKeys> OtherKeysFor(const std::string& tag);

// A command item: the caption through Loc::T, the tag, the shortcut of the keys
// (none for an empty key) with its label and the tag's other keys, enabled
// with automatic enabling off, and the handler.
std::unique_ptr<platform::MenuItem> Command(const std::string& caption, const std::string& tag,
                                            const CommandRegistry::Keys& keys,
                                            std::function<bool(platform::MenuItem&)> action);
// A standard edit item: the caption through Loc::T, the edit name ("EditCopy")
// and Cmd with the key; no tag and no handler of ours.
std::unique_ptr<platform::MenuItem> Standard(const std::string& caption, const std::string& name,
                                             const std::string& key);
// The desktop's quit item: the caption through Loc::T and Cmd with the key; no
// tag and no handler of ours.
std::unique_ptr<platform::MenuItem> Quit(const std::string& caption, const std::string& key);
// A menu or submenu titled with the caption through Loc::T.
std::unique_ptr<platform::MenuItem> Title(const std::string& caption);
std::unique_ptr<platform::MenuItem> Separator();

}  // namespace MenuItems

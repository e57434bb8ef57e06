#pragma once
// The program's commands, one row each: the exact tag, the caption (a key of
// the translation tables), the shortcut, the group that carries it out and the
// rule that enables it. The menu bars, the more popup, the enablement rules and
// the dispatcher's groups read this table, so a command is spelled once.
// A prefixed tag ("go:", "devua:"...) carries an argument: its prefix is a row
// of the second table.

#include <span>
#include <string_view>

#include "commands/command_rules.h"
#include "commands/command_tag.h"
#include "platform/menu.h"

namespace CommandRegistry {

// "Cmd" (unless cmd is off) with the key, and "Shift", "Opt" and "Ctrl" as set; no shortcut for an empty key.
struct Keys {
  std::string_view key;
  bool shift = false;
  bool option = false;
  bool control = false;
  bool cmd = true;  // off for a key this desktop gives with Alt alone ("Opt-Left")
};

struct Command {
  std::string_view tag;      // lower case
  std::string_view caption;  // French, the key of the translation tables
  Keys keys;
  CommandTag::Group group = CommandTag::Group::None;
  bool (*enabled)(const CommandRules::Facts&) = nullptr;  // none: always enabled
  // The keys this desktop's browsers give the command besides its shortcut.
  std::span<const platform::ShortcutKeys> other_keys = {};
  // The caption while what the command switches is on (a favorite page, the
  // split view, a reading); none for a command that switches nothing.
  std::string_view caption_on = {};
};

std::span<const Command> All();

// A command whose tag is a prefix and an argument, kept as it is ("devua:iphone").
struct Prefixed {
  std::string_view prefix;  // lower case, with its colon
  CommandTag::Route route;
  CommandTag::Group group;
  bool (*enabled)(const CommandRules::Facts&) = nullptr;  // none: always enabled
};

// The row whose prefix leads the tag, in any letter case; nullptr for none.
const Prefixed* FindPrefixed(std::string_view tag);

// The row of an exact tag in lower case; nullptr for a word that names no command.
const Command* Find(std::string_view tag);

// The caption of a command that switches something, as it is now: its caption_on when on.
std::string_view CaptionFor(std::string_view tag, bool on);

}  // namespace CommandRegistry

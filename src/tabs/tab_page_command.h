#pragma once
// The page commands that the tab overview and tab search pages send:
// "http://vovazur.ido/", the command name, "?", then key=value pairs joined
// by "&" (values not decoded here; the pages send only numbers).

#include <optional>
#include <string>
#include <string_view>

namespace TabPageCommand {

struct Command {
  std::string name;   // up to the first "?", as sent
  std::string query;  // after it; "" without one
};

// Splits a command address; its first 19 characters (the command host) are dropped.
Command Parse(std::string_view url);
// The number at the start of the value of the last pair whose key is key
// (letter case ignored), whole part only, 0 when the value starts with none;
// nothing when no pair has that key. A piece is a pair only when its first
// "=" stands after at least one character.
std::optional<int> Number(std::string_view query, std::string_view key);

}  // namespace TabPageCommand

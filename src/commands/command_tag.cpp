#include "commands/command_tag.h"

#include <cmath>
#include <limits>

#include "commands/command_registry.h"
#include "core/text.h"

namespace CommandTag {
namespace {

Resolved Prefixed(std::string_view tag, const CommandRegistry::Prefixed& prefixed) {
  Resolved r;
  r.route = prefixed.route;
  r.group = prefixed.group;
  r.name = prefixed.prefix;
  r.arg = std::string(tag.substr(prefixed.prefix.size()));
  if (r.route == Route::SelectTab) r.index = TabNumber(r.arg);
  if (r.route == Route::DevUA && Text::EqualsNoCase(r.arg, "default")) r.arg.clear();
  return r;
}

}  // namespace

Group GroupOf(std::string_view name) {
  const CommandRegistry::Command* command = CommandRegistry::Find(name);
  return command ? command->group : Group::None;
}

int TabNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double value = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    digits = true;
  }
  if (!digits) return 0;
  value = std::trunc(negative ? -value : value);
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

Resolved Resolve(std::string_view tag, const std::function<bool()>& front_is_secondary) {
  if (tag.empty()) return {};
  if (const CommandRegistry::Prefixed* prefixed = CommandRegistry::FindPrefixed(tag)) return Prefixed(tag, *prefixed);
  std::string lower = Text::Lower(tag);
  if (lower == "closetab" && front_is_secondary && front_is_secondary()) {
    Resolved r;
    r.route = Route::CloseFrontWindow;
    r.group = Group::TabsAndWindows;
    r.name = lower;
    return r;
  }
  Group group = GroupOf(lower);
  if (group == Group::None) return {};
  Resolved r;
  r.route = Route::Command;
  r.group = group;
  r.name = lower;
  return r;
}

}  // namespace CommandTag

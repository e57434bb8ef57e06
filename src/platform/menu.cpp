#include "platform/menu.h"

#include <cctype>

namespace platform {

std::string AcceleratorFor(const std::string& shortcut) {
  std::string rest = shortcut;
  std::string accel;
  const std::pair<const char*, const char*> modifiers[] = {
      {"Cmd-", "<Primary>"}, {"Shift-", "<Shift>"}, {"Alt-", "<Alt>"}, {"Opt-", "<Alt>"}, {"Ctrl-", "<Control>"}};
  bool any = true;
  while (any) {
    any = false;
    for (const auto& [prefix, name] : modifiers) {
      std::string p = prefix;
      if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0) {
        accel += name;
        rest = rest.substr(p.size());
        any = true;
      }
    }
  }
  if (rest.empty() || accel.empty()) return {};
  if (rest.size() == 1) {
    char c = rest[0];
    if (std::isalnum(static_cast<unsigned char>(c))) return accel + static_cast<char>(std::tolower(c));
    const std::pair<char, const char*> keys[] = {{',', "comma"},   {'.', "period"}, {'/', "slash"},
                                                 {'-', "minus"},   {'=', "equal"},  {'+', "plus"},
                                                 {'[', "bracketleft"}, {']', "bracketright"}};
    for (const auto& [k, name] : keys)
      if (c == k) return accel + name;
    return {};
  }
  return accel + rest;  // named keys ("Return", "Left", "F5") as the toolkit names them
}

}  // namespace platform

#include "commands/menu_items.h"

#include <vector>

#include "core/loc.h"

namespace MenuItems {

std::string ShortcutText(const std::string& key, bool shift, bool option) {
  std::vector<std::string> parts{"Cmd"};
  if (option) parts.push_back("Opt");
  if (shift) parts.push_back("Shift");
  parts.push_back(key);
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "-") + part;
  return out;
}

std::vector<platform::ShortcutKeys> OtherKeysFor(const std::string& tag) {
  struct Binding {
    const char* tag;
    platform::ShortcutKeys keys;
  };
  static const Binding kBindings[] = {
      {"back", {.key = "Left", .alt = true}},
      {"back", {.key = "Button8"}},
      {"forward", {.key = "Right", .alt = true}},
      {"forward", {.key = "Button9"}},
      {"nexttab", {.key = "Tab", .ctrl = true}},
      {"nexttab", {.key = "Page_Down", .ctrl = true}},
      {"prevtab", {.key = "Tab", .ctrl = true, .shift = true}},
      {"prevtab", {.key = "Page_Up", .ctrl = true}},
      {"reload", {.key = "F5"}},
      {"focusaddress", {.key = "F6"}},
      {"focusaddress", {.key = "d", .alt = true}},
      {"findnext", {.key = "F3"}},
      {"findprev", {.key = "F3", .shift = true}},
  };
  std::vector<platform::ShortcutKeys> keys;
  for (const Binding& binding : kBindings)
    if (tag == binding.tag) keys.push_back(binding.keys);
  return keys;
}

std::unique_ptr<platform::MenuItem> Command(const std::string& caption, const std::string& tag,
                                            const std::string& key, bool shift, bool option,
                                            std::function<bool(platform::MenuItem&)> action) {
  auto item = std::make_unique<platform::MenuItem>(Loc::T(caption), tag);
  if (!key.empty()) item->Shortcut = ShortcutText(key, shift, option);
  item->OtherKeys = OtherKeysFor(tag);
  item->AutoEnabled = false;
  item->Enabled = true;
  item->OnAction = std::move(action);
  return item;
}

std::unique_ptr<platform::MenuItem> Standard(const std::string& caption, const std::string& name,
                                             const std::string& key) {
  auto item = std::make_unique<platform::MenuItem>(Loc::TIn("Édition", caption));
  item->EditName = name;
  if (!key.empty()) item->Shortcut = ShortcutText(key, false, false);
  return item;
}

std::unique_ptr<platform::MenuItem> Title(const std::string& caption) {
  auto menu = std::make_unique<platform::MenuItem>(Loc::T(caption));
  menu->Submenu = true;
  return menu;
}

std::unique_ptr<platform::MenuItem> Separator() { return std::make_unique<platform::MenuItem>("-"); }

}  // namespace MenuItems

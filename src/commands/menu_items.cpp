#include "commands/menu_items.h"

#include <vector>

#include "commands/command_registry.h"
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
  const CommandRegistry::Command* command = CommandRegistry::Find(tag);
  if (!command) return {};
  return {command->other_keys.begin(), command->other_keys.end()};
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

std::unique_ptr<platform::MenuItem> Quit(const std::string& caption, const std::string& key) {
  auto item = std::make_unique<platform::MenuItem>(Loc::T(caption));
  item->Kind = platform::MenuItemKind::Quit;
  item->Shortcut = ShortcutText(key, false, false);
  return item;
}

std::unique_ptr<platform::MenuItem> Title(const std::string& caption) {
  auto menu = std::make_unique<platform::MenuItem>(Loc::T(caption));
  menu->Submenu = true;
  return menu;
}

std::unique_ptr<platform::MenuItem> Separator() { return std::make_unique<platform::MenuItem>("-"); }

}  // namespace MenuItems

#include "commands/menu_items.h"

#include <vector>

#include "commands/command_registry.h"
#include "core/loc.h"

namespace MenuItems {

std::string ShortcutText(const CommandRegistry::Keys& keys) {
  std::vector<std::string> parts;
  if (keys.control) parts.push_back("Ctrl");
  if (keys.cmd) parts.push_back("Cmd");
  if (keys.option) parts.push_back("Opt");
  if (keys.shift) parts.push_back("Shift");
  parts.emplace_back(keys.key);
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
                                            const CommandRegistry::Keys& keys,
                                            std::function<bool(platform::MenuItem&)> action) {
  auto item = std::make_unique<platform::MenuItem>(Loc::T(caption), tag);
  if (!keys.key.empty()) item->Shortcut = ShortcutText(keys);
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
  if (!key.empty()) item->Shortcut = ShortcutText({key});
  return item;
}

std::unique_ptr<platform::MenuItem> Quit(const std::string& caption, const std::string& key) {
  auto item = std::make_unique<platform::MenuItem>(Loc::T(caption));
  item->Kind = platform::MenuItemKind::Quit;
  item->Shortcut = ShortcutText({key});
  return item;
}

std::unique_ptr<platform::MenuItem> Title(const std::string& caption) {
  auto menu = std::make_unique<platform::MenuItem>(Loc::T(caption));
  menu->Submenu = true;
  return menu;
}

std::unique_ptr<platform::MenuItem> Separator() { return std::make_unique<platform::MenuItem>("-"); }

}  // namespace MenuItems

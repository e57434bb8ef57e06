/*
 * Builds single menu items and hands each to the caller as a unique_ptr, attached to no menu yet.
 * Keys are first written as a text such as "Cmd-Shift-T"; that text is stored on the item and also
 * parsed back through platform::KeysFor to make the label the user reads. Captions are translated
 * here, so callers pass them untranslated.
 */
#include "commands/menu_items.h"

#include <cctype>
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

std::string KeyLabel(const std::string& shortcut) {
  // The label comes from the parsed keys, not from the text, so it shows the modifiers the
  // platform really maps the shortcut to.
  const std::optional<platform::ShortcutKeys> keys = platform::KeysFor(shortcut);
  if (!keys) return "";
  std::string out;
  if (keys->shift) out += Loc::T("Maj") + "+";
  if (keys->ctrl) out += "Ctrl+";
  if (keys->alt) out += "Alt+";
  if (keys->key == "Delete") return out + Loc::T("Suppr");
  if (keys->key == "Left") return out + Loc::T("Gauche");
  if (keys->key == "Right") return out + Loc::T("Droite");
  // The cast to unsigned char matters: toupper is undefined for a negative char, which a non-ASCII
  // byte can be.
  for (char c : keys->key) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

namespace {

void SetShortcut(platform::MenuItem& item, const std::string& text) {
  item.Shortcut = text;
  item.ShortcutLabel = KeyLabel(text);
}

}  // namespace

std::vector<platform::ShortcutKeys> OtherKeysFor(const std::string& tag) {
  const CommandRegistry::Command* command = CommandRegistry::Find(tag);
  // A tag the registry does not know simply has no other keys.
  if (!command) return {};
  return {command->other_keys.begin(), command->other_keys.end()};
}

std::unique_ptr<platform::MenuItem> Command(const std::string& caption, const std::string& tag,
                                            const CommandRegistry::Keys& keys,
                                            std::function<bool(platform::MenuItem&)> action) {
  auto item = std::make_unique<platform::MenuItem>(Loc::T(caption), tag);
  // An empty key must skip this, or the item would get a shortcut of modifiers alone.
  if (!keys.key.empty()) SetShortcut(*item, ShortcutText(keys));
  item->OtherKeys = OtherKeysFor(tag);
  item->AutoEnabled = false;
  item->Enabled = true;
  item->OnAction = std::move(action);
  return item;
}

std::unique_ptr<platform::MenuItem> Standard(const std::string& caption, const std::string& name,
                                             const std::string& key) {
  // Looked up under "Édition" rather than by the caption alone, unlike the other items here.
  auto item = std::make_unique<platform::MenuItem>(Loc::TIn("Édition", caption));
  item->EditName = name;
  if (!key.empty()) SetShortcut(*item, ShortcutText({key}));
  return item;
}

std::unique_ptr<platform::MenuItem> Quit(const std::string& caption, const std::string& key) {
  auto item = std::make_unique<platform::MenuItem>(Loc::T(caption));
  item->Kind = platform::MenuItemKind::Quit;
  // There is no test for an empty key as in Standard, so the caller has to give one.
  SetShortcut(*item, ShortcutText({key}));
  return item;
}

std::unique_ptr<platform::MenuItem> Title(const std::string& caption) {
  auto menu = std::make_unique<platform::MenuItem>(Loc::T(caption));
  menu->Submenu = true;
  return menu;
}

std::unique_ptr<platform::MenuItem> Separator() { return std::make_unique<platform::MenuItem>("-"); }

}  // namespace MenuItems

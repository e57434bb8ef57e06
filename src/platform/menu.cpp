#include "platform/menu.h"

#include <cctype>

#include "platform/application.h"
#include "platform/guard.h"

namespace platform {
namespace {

// Shortcut texts whose plain keys the desktop or another item keeps.
struct Remap {
  const char* shortcut;
  ShortcutKeys keys;
};
const Remap kRemaps[] = {
    // Ctrl+Alt+L locks the screen on several desktops.
    {"Cmd-Opt-L", {"l", true, true, true}},
    // Ctrl and Cmd are one key here: Ctrl+R would be the reload item's. Ctrl+Shift+M
    // is the responsive-design key of other browsers on this system.
    {"Ctrl-Cmd-R", {"m", true, false, true}},
    // Ctrl+F finds in the page; F11 is full screen on this desktop.
    {"Ctrl-Cmd-F", {"F11"}},
};

bool Ascii(const std::string& key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) < 128 && std::isgraph(static_cast<unsigned char>(key[0]));
}

bool ShownWithParents(const MenuItem& item) {
  for (const MenuItem* at = &item; at; at = at->Parent())
    if (!at->Visible) return false;
  return true;
}

const MenuItem* Find(const MenuItem& menu, const ShortcutKeys& pressed, bool enabled_only) {
  for (std::size_t i = 0; i < menu.Count(); ++i) {
    const MenuItem& item = *menu.At(i);
    if (!item.Visible || item.IsSeparator()) continue;
    if (item.IsMenu()) {
      if (const MenuItem* found = Find(item, pressed, enabled_only)) return found;
      continue;
    }
    if (!item.EditName.empty()) continue;
    if (!item.OnAction && item.Kind != MenuItemKind::Quit) continue;
    if (enabled_only && !item.AutoEnabled && !item.Enabled) continue;
    auto keys = KeysFor(item.Shortcut);
    if (keys && KeysMatch(*keys, pressed)) return &item;
    for (const ShortcutKeys& other : item.OtherKeys)
      if (KeysMatch(other, pressed)) return &item;
  }
  return nullptr;
}

}  // namespace

EditCommand EditCommandNamed(const std::string& name) {
  const std::pair<const char*, EditCommand> names[] = {
      {"EditUndo", EditCommand::Undo},   {"EditRedo", EditCommand::Redo},   {"EditCut", EditCommand::Cut},
      {"EditCopy", EditCommand::Copy},   {"EditPaste", EditCommand::Paste}, {"EditClear", EditCommand::Clear},
      {"EditSelectAll", EditCommand::SelectAll}};
  for (const auto& [n, command] : names)
    if (name == n) return command;
  return EditCommand::None;
}

std::optional<ShortcutKeys> KeysFor(const std::string& shortcut) {
  for (const Remap& remap : kRemaps)
    if (shortcut == remap.shortcut) return remap.keys;
  ShortcutKeys keys;
  std::string rest = shortcut;
  // Modifiers end with "-"; a key that is itself "-" is what stays after them.
  for (;;) {
    std::size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 >= rest.size()) break;
    std::string part = rest.substr(0, dash);
    if (part == "Cmd" || part == "Ctrl")
      keys.ctrl = true;
    else if (part == "Opt" || part == "Alt")
      keys.alt = true;
    else if (part == "Shift")
      keys.shift = true;
    else
      return std::nullopt;
    rest = rest.substr(dash + 1);
  }
  if (!keys.ctrl && !keys.alt) return std::nullopt;
  if (rest == "Delete" || rest == "Left" || rest == "Right") {
    keys.key = rest;
  } else if (Ascii(rest)) {
    keys.key = std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0]))));
  } else {
    return std::nullopt;
  }
  return keys;
}

bool KeysMatch(const ShortcutKeys& shortcut, const ShortcutKeys& pressed) {
  if (shortcut.ctrl != pressed.ctrl || shortcut.alt != pressed.alt) return false;
  if (shortcut.key == "+") return pressed.key == "+" || pressed.key == "=";
  return shortcut.shift == pressed.shift && shortcut.key == pressed.key;
}

MenuItem::MenuItem(std::string text, std::string tag) : Text(std::move(text)), Tag(std::move(tag)) {}

MenuItem::~MenuItem() = default;

MenuItem* MenuItem::At(std::size_t index) const {
  return index < entries_.size() ? entries_[index].get() : nullptr;
}

MenuItem* MenuItem::Append(std::unique_ptr<MenuItem> item) {
  if (!item) return nullptr;
  item->parent_ = this;
  entries_.push_back(std::move(item));
  return entries_.back().get();
}

void MenuItem::AppendLater(std::size_t count, std::function<std::unique_ptr<MenuItem>(std::size_t place)> make) {
  // Entries still to come from an earlier run stand before these.
  MakeLater(LaterCount());
  if (count == 0 || !make) return;
  later_ = std::make_unique<Later>(Later{std::move(make), count, 0});
  MakeLater(kMenuEntriesAtOnce);
}

std::size_t MenuItem::MakeLater(std::size_t count) {
  std::size_t made = 0;
  while (later_ && later_->next < later_->count && made < count) {
    // The maker may look at the menu: the place is taken first.
    const std::size_t place = later_->next++;
    std::unique_ptr<MenuItem> item = later_->make(place);
    if (item) Append(std::move(item)), ++made;
  }
  if (later_ && later_->next >= later_->count) later_.reset();
  return made;
}

void MenuItem::RemoveAt(std::size_t index) {
  if (index >= entries_.size()) return;
  // Taken out first: the item may be asked about while it goes.
  std::unique_ptr<MenuItem> gone = std::move(entries_[index]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool MenuItem::Choose() {
  if (EditCommand edit = EditCommandNamed(EditName); edit != EditCommand::None) {
    RunEditCommand(edit);
    return true;
  }
  if (OnAction) {
    // The handler may destroy the item (a rebuilt menu bar): keep it apart.
    auto action = OnAction;
    return action(*this);
  }
  if (Kind == MenuItemKind::Quit) {
    if (Application* app = Application::Current()) app->Quit();
    return true;
  }
  return false;
}

void MenuItem::Open() {
  if (!OnOpening) return;
  // Taken first: the filler runs once, and may look at the item meanwhile.
  auto fill = std::move(OnOpening);
  OnOpening = nullptr;
  fill(*this);
}

void MenuBar::Selected() {
  if (!OnSelected) return;
  auto selected = OnSelected;
  selected();
}

void MenuBar::Shortcut() {
  if (!OnShortcut) {
    Selected();
    return;
  }
  auto shortcut = OnShortcut;
  shortcut();
}

MenuItem* MenuBar::ItemForKeys(const ShortcutKeys& pressed, bool enabled_only) const {
  if (!ShownWithParents(*this)) return nullptr;
  return const_cast<MenuItem*>(Find(*this, pressed, enabled_only));
}

}  // namespace platform

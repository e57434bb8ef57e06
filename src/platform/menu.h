#pragma once
// Menus as the program builds them: a tree of items that the program owns and
// changes, each a caption with an optional command tag, shortcut, check mark,
// icon, enabled and visible states and entries of its own (a menu or a
// submenu). A menu bar is the root of such a tree. The toolkit's menus that
// show a bar (window_menu_bar.h, Application::SetMenuBar) are made from it
// whenever the user is about to see them.
//
// Shortcuts are written the program's way: "Cmd", then "Opt", then "Shift",
// then the key, joined by "-" ("Cmd-T", "Cmd-Opt-Shift-I", "Cmd--"), and the
// one Control shortcut "Ctrl-Cmd-R". Cmd is the Ctrl key here and Opt is Alt;
// KeysFor turns a text into the keys that run the item, once for the program.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace platform {

class Window;

// Where the desktop shows an item: in its menu, or in the application's own
// menu (shown first, under the application's name): an application item,
// the preferences item or the quit item, which quits with no handler of ours.
enum class MenuItemKind { Plain, AppMenu, Preferences, Quit };

// The standard editing commands, carried out by the focused text field or web
// view of the active window.
enum class EditCommand { None, Undo, Redo, Cut, Copy, Paste, Clear, SelectAll };
// "EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste", "EditClear",
// "EditSelectAll"; None for any other name.
EditCommand EditCommandNamed(const std::string& name);
// Carries the command out on the focused control of the active window.
void RunEditCommand(EditCommand command);

// The keys of a shortcut: the key as on the keyboard's unshifted level ("t",
// "0", "[", "-", "+", ",", "Delete", or a named key: "Left", "Tab", "Page_Down",
// "F5"; "Button8" and "Button9" for the mouse's back and forward buttons) and
// the modifiers held with it.
struct ShortcutKeys {
  std::string key;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool operator==(const ShortcutKeys&) const = default;
};

// The keys that run an item with this shortcut text ("Cmd-Shift-T", "Opt-Left"):
// Cmd and Ctrl are the Ctrl key, Opt is Alt. Where that would take a key the desktop or another item
// keeps, the nearest free one: "Cmd-Opt-L" (Ctrl+Alt+L locks the screen) is
// Ctrl+Alt+Shift+L, "Ctrl-Cmd-R" (both Ctrl: the reload key) is Ctrl+Shift+M,
// "Ctrl-Cmd-F" (the find key) is F11.
// Nothing for an empty or unreadable text.
std::optional<ShortcutKeys> KeysFor(const std::string& shortcut);
// Whether a key press runs the shortcut. The "+" key is also taken unshifted
// ("=" on keyboards where "+" needs Shift), with or without Shift.
bool KeysMatch(const ShortcutKeys& shortcut, const ShortcutKeys& pressed);

// How many entries of a long menu are made as it opens and in the idle turns
// after; the ones after them come as the user moves or scrolls to them.
inline constexpr std::size_t kMenuEntriesAtOnce = 500;

class MenuItem {
 public:
  explicit MenuItem(std::string text = "", std::string tag = "");
  virtual ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  // The caption as shown; "-" makes a separator.
  std::string Text;
  // The command tag; empty for none (menu titles, separators, edit items, quit).
  std::string Tag;
  // The shortcut text; empty for none.
  std::string Shortcut;
  // The shortcut's keys as the menus show them, in the interface's language
  // ("Maj+Ctrl+T" in French); empty: none shown.
  std::string ShortcutLabel;
  // Further keys that run the item, as this desktop's browsers bind them; shown nowhere.
  std::vector<ShortcutKeys> OtherKeys;
  // The toolkit enables the item by itself; off, Enabled alone decides.
  bool AutoEnabled = true;
  bool Enabled = true;
  bool Checked = false;
  bool Visible = true;
  std::optional<Picture> Icon;
  // The standard edit name ("EditCopy"); empty for other items.
  std::string EditName;
  MenuItemKind Kind = MenuItemKind::Plain;
  // Shown as a submenu even while it has no entries.
  bool Submenu = false;
  // Runs when the user chooses the item or presses its shortcut; true when
  // the choice was handled.
  std::function<bool(MenuItem&)> OnAction;
  // Fills a submenu's entries as it first opens (Open), so that a menu of many
  // submenus makes only those the user opens; set with Submenu.
  std::function<void(MenuItem&)> OnOpening;

  bool IsSeparator() const { return Text == "-"; }

  // ---- entries (a menu title or a submenu has some) ----
  std::size_t Count() const { return entries_.size(); }
  bool HasEntries() const { return !entries_.empty(); }
  bool IsMenu() const { return Submenu || !entries_.empty(); }
  // Null past the end.
  MenuItem* At(std::size_t index) const;
  // Appends the item and returns it (null for null).
  MenuItem* Append(std::unique_ptr<MenuItem> item);
  // Removes and destroys the entry; nothing past the end.
  void RemoveAt(std::size_t index);
  // Appends count entries, the one at each place made by make: the first
  // kMenuEntriesAtOnce now, the others only as the toolkit's menu comes to show them, so
  // that a menu of 100,000 favorites makes what the user scrolls to. make
  // must stay valid as long as entries are still to come; a null it gives is
  // passed over.
  void AppendLater(std::size_t count, std::function<std::unique_ptr<MenuItem>(std::size_t place)> make);
  // How many appended entries are still to be made.
  std::size_t LaterCount() const { return later_ ? later_->count - later_->next : 0; }
  // Makes and appends up to count of them; how many were made.
  std::size_t MakeLater(std::size_t count);
  // Forgets the entries still to be made.
  void DropLater() { later_.reset(); }
  // The submenu is about to show: runs OnOpening once, then forgets it.
  void Open();
  MenuItem* Parent() const { return parent_; }

  // What choosing the item does: its handler, a standard edit command, or
  // quitting for the quit item. True when handled.
  bool Choose();
  // Expires when the item is destroyed.
  std::weak_ptr<char> Life() const { return life_; }

 private:
  struct Later {
    std::function<std::unique_ptr<MenuItem>(std::size_t)> make;
    std::size_t count = 0;
    std::size_t next = 0;
  };
  std::vector<std::unique_ptr<MenuItem>> entries_;
  std::unique_ptr<Later> later_;
  MenuItem* parent_ = nullptr;
  std::shared_ptr<char> life_ = std::make_shared<char>();
};

// A menu, a submenu or a menu bar's menu: an item with entries.
using Menu = MenuItem;

// The root of a menu bar: its entries are the menus.
class MenuBar : public MenuItem {
 public:
  // owner: the window whose own bar this is, shown in it; null for a bar of
  // the application alone.
  explicit MenuBar(Window* owner = nullptr) : owner_(owner) {}
  Window* Owner() const { return owner_; }

  // The title of the application's menu, which gathers the items of the
  // application-menu kinds ahead of the others.
  std::string AppMenuTitle;
  // Raised when the user is about to use the bar: before a menu shows and
  // before a shortcut runs an item.
  std::function<void()> OnSelected;
  void Selected();
  // Raised in place of OnSelected, when set, before a shortcut or the
  // desktop's menu runs an item: the items' states must be current, while the
  // entries stay as they are.
  std::function<void()> OnShortcut;
  void Shortcut();

  // The item a key press runs: the first in menu order whose shortcut
  // matches, that is visible in visible menus and does something when chosen
  // (a handler, or the quit item; standard edit items leave their keys to the
  // focused control); with enabled_only, the first such item that is enabled.
  MenuItem* ItemForKeys(const ShortcutKeys& pressed, bool enabled_only) const;

 private:
  Window* owner_;
};

}  // namespace platform

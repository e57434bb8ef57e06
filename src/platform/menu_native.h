#pragma once
// Platform-internal: shortcuts as the toolkit's keys, key presses as
// ShortcutKeys, and long menus filled in turns. Only src/platform/*.cpp
// include this header.

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <string>

#include "platform/menu.h"

namespace platform::menu_native {

// The toolkit's key and modifiers of a shortcut text; false when it has none.
bool KeyOf(const std::string& shortcut, guint* keyval, GdkModifierType* mods);
// "<Primary><Shift>t" for the toolkit's menu models; empty without a shortcut.
std::string AcceleratorName(const std::string& shortcut);
// A key press as the keys a shortcut names: the key of the keyboard's
// unshifted level (of the first layout when the active one has no Latin
// key there) and the Ctrl, Alt and Shift modifiers.
ShortcutKeys PressedKeys(GdkEventKey* event);

// A long menu shows its first entries as it opens and gets the others a slice
// per idle turn, so that a menu of a thousand entries opens as fast as a short
// one. Past kMenuEntriesAtOnce places the rest comes a screenful at a time as
// the user reaches it: when the last entry made comes into sight, or a key
// moves past it. Jumps that would miss the entries still to come (to the end,
// a page down, or up round from the first) make them first, or, past that
// bound, a screenful beyond what is made. make appends the entries of one place, 0 to count - 1, in turn, and
// says whether it made one. Filling the menu again, or destroying it, drops
// what was still to come.
void FillInTurns(GtkWidget* menu, std::size_t count, std::function<bool(std::size_t place)> make);
// Makes at once what the menu still has to come, however much.
void FillNow(GtkWidget* menu);
// Whether the menu still has entries to come.
bool Filling(GtkWidget* menu);
// A menu kept with its entries shows them as a new one does: its first
// entries as it opens, the others in turns (hidden meanwhile); those it
// still had to make come after them as before.
void ShowInTurns(GtkWidget* menu);
// Counted by the tests: toolkit menus made for submenus, and entries a
// kept menu had to hide as it opened again.
extern int submenus_made;
extern int hidden_at_opening;
// The entry's submenu is made by make once the entry is drawn or selected:
// each is a window of the toolkit, and a menu of a thousand folders then
// makes only those the user sees. The entry keeps the place of the arrow
// meanwhile; drawn, it gets its submenu before it paints, so the arrow is
// there from the first frame.
void SubmenuLater(GtkWidget* entry, std::function<GtkWidget*()> make);
// Makes the entry's submenu now when it is still to come.
void MakeSubmenuNow(GtkWidget* entry);

}  // namespace platform::menu_native

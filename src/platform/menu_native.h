#pragma once
// Platform-internal: shortcuts as the toolkit's keys, and key presses as
// ShortcutKeys. Only src/platform/*.cpp include this header.

#include <gtk/gtk.h>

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

}  // namespace platform::menu_native

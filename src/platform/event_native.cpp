/*
 * Builds the platform's KeyEvent from GDK's: the key's name, the text it types and the modifiers
 * held.
 */
#include "platform/event_native.h"

namespace platform {

Modifiers ModifiersOf(guint state) {
  Modifiers m;
  m.shift = state & GDK_SHIFT_MASK;
  m.ctrl = state & GDK_CONTROL_MASK;
  m.alt = state & GDK_MOD1_MASK;
  m.super = state & (GDK_SUPER_MASK | GDK_MOD4_MASK);
  return m;
}

KeyEvent KeyEventOf(const GdkEventKey* event) {
  KeyEvent k;
  if (const char* name = gdk_keyval_name(event->keyval)) k.key = name;
  gunichar c = gdk_keyval_to_unicode(event->keyval);
  // A keyval without a character gives 0, dropped here with control characters and DEL.
  if (c >= 0x20 && c != 0x7F) {
    char utf8[8];
    int n = g_unichar_to_utf8(c, utf8);
    k.text.assign(utf8, static_cast<std::size_t>(n));
  }
  k.modifiers = ModifiersOf(event->state);
  return k;
}

}  // namespace platform

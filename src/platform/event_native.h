#pragma once
// Platform-internal: our input events from GDK's. Only src/platform/*.cpp
// include this header.

#include <gdk/gdk.h>

#include "platform/input.h"

namespace platform {

Modifiers ModifiersOf(guint state);
KeyEvent KeyEventOf(const GdkEventKey* event);

}  // namespace platform

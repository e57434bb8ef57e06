/*
 * Listens to a window's key presses and offers those that aren't modifiers to OnKeyDown, whose
 * answer decides whether the key goes further.
 */
#include "platform/window_keys.h"

#include <gtk/gtk.h>

#include "platform/event_native.h"
#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/native.h"

namespace platform {

struct WindowKeys::Impl {
  SignalSet signals;
};

struct WindowKeysEvents {
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* keys = static_cast<WindowKeys*>(data);
    if (event->is_modifier || !keys->OnKeyDown) return FALSE;
    auto handler = keys->OnKeyDown;  // the handler may destroy keys
    bool taken = false;
    const KeyEvent key = KeyEventOf(event);
    Guard("WindowKeys::OnKeyDown", [&] { taken = handler(key); });
    // TRUE ends the signal before GTK's own handler passes the key to the focused widget.
    return taken ? TRUE : FALSE;
  }
};

WindowKeys::WindowKeys(Window& window) : impl_(std::make_unique<Impl>()) {
  impl_->signals.Connect(NativeAccess::WindowOf(window), "key-press-event",
                         G_CALLBACK(WindowKeysEvents::OnKeyPress), this);
}

// The handler's data is this object, so it must be disconnected before the object goes.
WindowKeys::~WindowKeys() { impl_->signals.DisconnectAll(); }

}  // namespace platform

#include "platform/window_keys.h"

#include <gtk/gtk.h>

#include "platform/event_native.h"
#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/native.h"

namespace platform {

struct WindowKeys::Impl {
  std::function<bool(const KeyEvent&)> handler;
  SignalSet signals;
};

struct WindowKeysEvents {
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* keys = static_cast<WindowKeys*>(data);
    if (event->is_modifier || !keys->impl_->handler) return FALSE;
    const KeyEvent key = KeyEventOf(event);
    // The handler may destroy this object: keep a copy of it.
    auto handler = keys->impl_->handler;
    return GuardValue("WindowKeys::OnKeyDown", false, [&] { return handler(key); }) ? TRUE : FALSE;
  }
};

WindowKeys::WindowKeys(Window& window, std::function<bool(const KeyEvent&)> handler)
    : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  impl_->signals.Connect(NativeAccess::WindowOf(window), "key-press-event",
                         G_CALLBACK(WindowKeysEvents::OnKeyPress), this);
}

WindowKeys::~WindowKeys() { impl_->signals.DisconnectAll(); }

}  // namespace platform

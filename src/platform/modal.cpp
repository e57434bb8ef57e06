#include "platform/modal.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/native.h"
#include "platform/window.h"

namespace platform {

void MarkAsQuestion(GtkWindow* window) {
  gtk_window_set_resizable(window, FALSE);
  // Openbox lets a dialog be minimised and made full screen whatever the
  // window asks; of the kinds of window it knows, it keeps only moving and
  // closing for a menu's, which it frames and places as a dialog.
  GdkScreen* screen = gtk_window_get_screen(window);
  const bool openbox = screen && GDK_IS_X11_SCREEN(screen) &&
                       g_strcmp0(gdk_x11_screen_get_window_manager_name(screen), "Openbox") == 0;
  gtk_window_set_type_hint(window, openbox ? GDK_WINDOW_TYPE_HINT_MENU : GDK_WINDOW_TYPE_HINT_DIALOG);
}

}  // namespace platform

namespace platform::modal {
namespace {

std::function<void(Window&)>& Hook() {
  static std::function<void(Window&)> hook;
  return hook;
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  const auto* keys = static_cast<const Keys*>(data);
  if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)) return FALSE;
  const std::function<void()>* action = nullptr;
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) action = &keys->on_return;
  if (event->keyval == GDK_KEY_Escape) action = &keys->on_escape;
  if (!action || !*action) return FALSE;
  Guard("modal::OnKeyPress", [&] { (*action)(); });
  return TRUE;
}

}  // namespace

void Run(Window& window, const Keys& keys) { RunOver(window, nullptr, keys); }

void RunOver(Window& window, Window* parent, const Keys& keys) {
  GtkWindow* native = NativeAccess::WindowOf(window);
  GtkWindow* owner = parent && parent != &window ? NativeAccess::WindowOf(*parent) : nullptr;
  gtk_window_set_modal(native, TRUE);
  MarkAsQuestion(native);
  if (owner) gtk_window_set_transient_for(native, owner);
  gtk_window_set_position(native, owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  SignalSet signals;
  signals.Connect(native, "key-press-event", G_CALLBACK(OnKeyPress), const_cast<Keys*>(&keys));
  window.Present();
  if (Hook()) {
    Hook()(window);
    return;
  }
  while (!window.IsClosed()) g_main_context_iteration(nullptr, TRUE);
}

namespace testing {
void SetHook(std::function<void(Window&)> hook) { Hook() = std::move(hook); }
}  // namespace testing

}  // namespace platform::modal

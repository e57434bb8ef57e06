#include "platform/window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/content_layout.h"
#include "platform/event_native.h"
#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/loop.h"
#include "platform/native.h"
#include "platform/unasked.h"
#include "platform/widget_style.h"

namespace platform {

struct Window::Impl {
  Window* owner = nullptr;
  GRef<GtkWidget> window;
  GtkWidget* content = nullptr;  // GtkLayout, owned by the window
  SignalSet signals;
  GRef<GtkGesture> presses;
  GRef<GtkCssProvider> background;  // the window's own background colour, when it has one  // left-button presses anywhere in the window, before its views see them
  bool closed = false;
  bool active = false;
  // Shown unasked, in its first moment: the keys and clicks it is given are dropped.
  bool quiet = false;
  TimerId quiet_timer = 0;
  int last_x = 0, last_y = 0;
  Size last_size;
  // From a showing until the window system's first answer, the window stands
  // nowhere yet: its frame is the place it asked for.
  bool awaiting_place = false;
  bool placed = false;
  int asked_x = 0, asked_y = 0;
  // Expires when the Window object is destroyed: events may destroy their
  // window, so every handler checks it before touching the object again.
  std::shared_ptr<char> alive = std::make_shared<char>();

  GtkWindow* win() const { return GTK_WINDOW(window.get()); }

  // Called before a hidden window is shown.
  void AwaitPlace() {
    gtk_window_get_position(win(), &asked_x, &asked_y);
    awaiting_place = true;
  }
};

namespace {

constexpr const char* kLayersKey = "dorv-layers";
constexpr const char* kBandsKey = "dorv-bands";

void JoinApplication(GtkWindow* window) {
  if (gtk_window_get_application(window)) return;
  if (GtkApplication* app = NativeAccess::RunningApplication()) gtk_window_set_application(window, app);
}

std::int64_t last_press_us = 0;
std::int64_t last_key_us = 0;
std::uint64_t press_count = 0;
bool last_press_in_page = false;

void NotePress(bool in_page) {
  // Never 0, so that a press at the very start of a virtual clock still counts.
  std::int64_t now = MonotonicMicros();
  last_press_us = now > 0 ? now : 1;
  last_press_in_page = in_page;
  ++press_count;
}

std::vector<Window*> open_windows;  // made and not closed, oldest first
std::vector<Window*> front_order;   // the same windows, the one last brought to the front first

void Forget(Window* window) {
  std::erase(open_windows, window);
  std::erase(front_order, window);
}

void NoteFront(Window* window) {
  std::erase(front_order, window);
  front_order.insert(front_order.begin(), window);
}

struct CloseCall {
  std::weak_ptr<char> alive;
  Window* window;
};

}  // namespace

// Close requests from the window system and from RequestClose end here.
struct WindowEvents {
  static bool AskToClose(Window* w, bool app_quitting) {
    std::weak_ptr<char> alive = w->impl_->alive;
    if (w->impl_->closed) return true;
    bool allow =
        GuardValue("Window::Event_CloseRequest", true, [&] { return w->Event_CloseRequest(app_quitting); });
    if (alive.expired()) return true;
    if (allow) w->Close();
    return allow;
  }

  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    AskToClose(static_cast<Window*>(data), false);
    return TRUE;  // we hide and destroy the window ourselves
  }

  static gboolean OnConfigure(GtkWidget*, GdkEvent*, gpointer data) {
    auto* w = static_cast<Window*>(data);
    if (gtk_widget_get_mapped(w->impl_->window.get())) {
      w->impl_->awaiting_place = false;
      w->impl_->placed = true;
    }
    int x = 0, y = 0;
    gtk_window_get_position(w->impl_->win(), &x, &y);
    if (x != w->impl_->last_x || y != w->impl_->last_y) {
      w->impl_->last_x = x;
      w->impl_->last_y = y;
      Guard("Window::Event_Moved", [&] { w->Event_Moved(); });
    }
    return FALSE;
  }

  static gboolean OnStateChanged(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* w = static_cast<Window*>(data);
    if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)
      Guard("Window::Event_FullscreenChanged", [&] { w->Event_FullscreenChanged(); });
    return FALSE;
  }

  static void OnContentAllocated(GtkWidget*, GdkRectangle* rect, gpointer data) {
    auto* w = static_cast<Window*>(data);
    Size size{rect->width, rect->height};
    if (size == w->impl_->last_size) return;
    w->impl_->last_size = size;
    Guard("Window::Event_Resized", [&] { w->Event_Resized(); });
  }

  static void OnActiveChanged(GObject*, GParamSpec*, gpointer data) {
    auto* w = static_cast<Window*>(data);
    bool active = gtk_window_is_active(w->impl_->win());
    if (active == w->impl_->active) return;
    w->impl_->active = active;
    if (active) NoteFront(w);
    if (active)
      Guard("Window::Event_Activated", [&] { w->Event_Activated(); });
    else
      Guard("Window::Event_Deactivated", [&] { w->Event_Deactivated(); });
  }

  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* w = static_cast<Window*>(data);
    if (w->impl_->quiet) return TRUE;
    if (!event->is_modifier) {
      NotePress(InPage(gtk_window_get_focus(w->impl_->win())));
      const std::int64_t now = MonotonicMicros();
      last_key_us = now > 0 ? now : 1;
    }
    const KeyEvent key = KeyEventOf(event);
    bool used = false;
    Guard("Window::Event_KeyDown", [&] { used = w->Event_KeyDown(key); });
    return used;
  }

  static void OnLeftPress(GtkGestureMultiPress* gesture, gint, gdouble, gdouble, gpointer) {
    GtkGesture* g = GTK_GESTURE(gesture);
    const GdkEvent* event = gtk_gesture_get_last_event(g, gtk_gesture_get_last_updated_sequence(g));
    NotePress(InPage(event ? gtk_get_event_widget(const_cast<GdkEvent*>(event)) : nullptr));
  }

  // Whether the widget is a web page's view or lies inside one.
  static bool InPage(GtkWidget* widget) {
    const GType page = g_type_from_name("WebKitWebView");  // 0 until the engine is loaded
    for (GtkWidget* w = widget; w && page; w = gtk_widget_get_parent(w))
      if (g_type_is_a(G_OBJECT_TYPE(w), page)) return true;
    return false;
  }

  static gboolean OnRequestCloseIdle(gpointer data) {
    auto* call = static_cast<CloseCall*>(data);
    if (!call->alive.expired()) AskToClose(call->window, false);
    return G_SOURCE_REMOVE;
  }
};

Window::Window() : impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  open_windows.push_back(this);
  front_order.push_back(this);
  impl_->window = GRef<GtkWidget>::Retain(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_default_size(impl_->win(), 800, 600);
  impl_->content = gtk_layout_new(nullptr, nullptr);
  // The overlay holds what lies above every view: the drawn window buttons.
  // The box above it gives the menu bar a band of its own while it is out.
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), impl_->content);
  GtkWidget* bands = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_end(GTK_BOX(bands), overlay, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(impl_->window.get()), bands);
  g_object_set_data(G_OBJECT(impl_->window.get()), kLayersKey, overlay);
  g_object_set_data(G_OBJECT(impl_->window.get()), kBandsKey, bands);
  gtk_widget_show(bands);
  gtk_widget_show(overlay);
  gtk_widget_show(impl_->content);

  auto& s = impl_->signals;
  s.Connect(impl_->window.get(), "delete-event", G_CALLBACK(WindowEvents::OnDelete), this);
  s.Connect(impl_->window.get(), "configure-event", G_CALLBACK(WindowEvents::OnConfigure), this);
  s.Connect(impl_->window.get(), "window-state-event", G_CALLBACK(WindowEvents::OnStateChanged), this);
  s.Connect(impl_->window.get(), "notify::is-active", G_CALLBACK(WindowEvents::OnActiveChanged), this);
  s.Connect(impl_->content, "size-allocate", G_CALLBACK(WindowEvents::OnContentAllocated), this);
  s.Connect(impl_->window.get(), "key-press-event", G_CALLBACK(WindowEvents::OnKeyPress), this);
  impl_->presses = GRef<GtkGesture>::Adopt(gtk_gesture_multi_press_new(impl_->window.get()));
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(impl_->presses.get()), GDK_BUTTON_PRIMARY);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(impl_->presses.get()), GTK_PHASE_CAPTURE);
  s.Connect(impl_->presses.get(), "pressed", G_CALLBACK(WindowEvents::OnLeftPress), this);
}

Window::~Window() {
  Forget(this);
  impl_->signals.DisconnectAll();
  // Child views hold references of their own: take them out so that they
  // are not destroyed along with the window under their owners' feet.
  GList* children = gtk_container_get_children(GTK_CONTAINER(impl_->content));
  for (GList* c = children; c; c = c->next)
    gtk_container_remove(GTK_CONTAINER(impl_->content), GTK_WIDGET(c->data));
  g_list_free(children);
  impl_->presses.Reset();
  gtk_widget_destroy(impl_->window.get());
  impl_->window.Reset();
}

void Window::SetTitle(const std::string& title) { gtk_window_set_title(impl_->win(), title.c_str()); }

std::string Window::Title() const {
  const char* t = gtk_window_get_title(impl_->win());
  return t ? t : "";
}

Rect Window::Frame() const {
  Rect r;
  // Read back before the window manager has placed a window just shown, the
  // position is the unframed window's, at the screen's corner.
  if (impl_->awaiting_place && gtk_widget_get_mapped(impl_->window.get())) {
    r.x = impl_->asked_x;
    r.y = impl_->asked_y;
  } else {
    gtk_window_get_position(impl_->win(), &r.x, &r.y);
  }
  gtk_window_get_size(impl_->win(), &r.width, &r.height);
  return r;
}

bool Window::WasPlaced() const { return impl_->placed; }

void Window::SetFrame(const Rect& frame) {
  Move(frame.x, frame.y);
  Resize(frame.width, frame.height);
}

void Window::Move(int x, int y) {
  impl_->asked_x = x;
  impl_->asked_y = y;
  gtk_window_move(impl_->win(), x, y);
}

void Window::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Before the first showing the size asked is also the size to open at: a
  // window made fixed (not resizable) is held at its default size or more.
  if (!gtk_widget_get_mapped(impl_->window.get()))
    gtk_window_set_default_size(impl_->win(), width, height);
  gtk_window_resize(impl_->win(), width, height);
}

Size Window::ContentSize() const { return content_layout::CurrentSize(GTK_LAYOUT(impl_->content)); }

void Window::SetMinimumSize(int width, int height) {
  // The content's own request is the minimum: GTK adds what lies around it.
  // Any maximum hint stays: GTK merges the two when it sends them.
  gtk_widget_set_size_request(impl_->content, width, height);
}

void Window::SetBackgroundColor(std::optional<Color> color) {
  GtkStyleContext* style = gtk_widget_get_style_context(impl_->window.get());
  if (impl_->background) gtk_style_context_remove_provider(style, GTK_STYLE_PROVIDER(impl_->background.get()));
  impl_->background.Reset();
  if (!color) return;
  const std::string css = "window, layout { background-color: " + CssColor(*color) + "; }";
  impl_->background = GRef<GtkCssProvider>::Adopt(gtk_css_provider_new());
  gtk_css_provider_load_from_data(impl_->background.get(), css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(impl_->background.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void Window::SetMaximumSize(int width, int height) {
  GdkGeometry hints{};
  hints.max_width = std::max(width, 1);
  hints.max_height = std::max(height, 1);
  // Without a minimum hint of ours GTK takes the content's request as the minimum.
  gtk_window_set_geometry_hints(impl_->win(), nullptr, &hints, GDK_HINT_MAX_SIZE);
  content_layout::NoteMaximumSize(impl_->win(), hints.max_width, hints.max_height);
}

void Window::Show() {
  if (impl_->closed) return;
  JoinApplication(impl_->win());
  if (!gtk_widget_get_visible(impl_->window.get())) {
    NoteFront(this);
    impl_->AwaitPlace();
  }
  gtk_widget_show(impl_->window.get());
}

void Window::Hide() { gtk_widget_hide(impl_->window.get()); }

bool Window::IsVisible() const { return gtk_widget_get_visible(impl_->window.get()); }

void Window::Present() {
  if (impl_->closed) return;
  JoinApplication(impl_->win());
  NoteFront(this);
  if (!gtk_widget_get_visible(impl_->window.get())) impl_->AwaitPlace();
  gtk_window_present(impl_->win());
}

void Window::PresentUnasked(Window* over) {
  if (impl_->closed) return;
  GtkWindow* win = impl_->win();
  const bool shown = gtk_widget_get_visible(impl_->window.get());
  if (Window* parent = unasked::ParentFor(over, this)) {
    gtk_window_set_transient_for(win, parent->impl_->win());
    if (!shown) {
      const Rect around = parent->Frame(), me = Frame();
      Move(around.x + (around.width - me.width) / 2, around.y + (around.height - me.height) / 2);
    }
  }
  impl_->quiet = true;
  if (impl_->content) gtk_widget_set_sensitive(impl_->content, FALSE);
  CancelTimer(impl_->quiet_timer);
  impl_->quiet_timer = CallLater(unasked::kQuietMs, [this, alive = std::weak_ptr<char>(impl_->alive)] {
    if (alive.expired()) return;
    impl_->quiet_timer = 0;
    impl_->quiet = false;
    if (impl_->content) gtk_widget_set_sensitive(impl_->content, TRUE);
  });
  if (!unasked::Typing()) {
    gtk_window_set_focus_on_map(win, TRUE);
    Present();
    return;
  }
  // The keys go on to the field being typed in: the window only stands in front.
  gtk_window_set_focus_on_map(win, FALSE);
  if (!shown) {
    Show();
  } else if (GdkWindow* native = gtk_widget_get_window(impl_->window.get())) {
    NoteFront(this);
    gdk_window_raise(native);
  }
}

bool Window::IsActive() const { return gtk_window_is_active(impl_->win()); }

void Window::Minimize() { gtk_window_iconify(impl_->win()); }

bool Window::IsMinimized() const {
  GdkWindow* gdk = gtk_widget_get_window(impl_->window.get());
  return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

void Window::Restore() {
  if (impl_->closed) return;
  gtk_window_deiconify(impl_->win());
  gtk_window_present(impl_->win());
}

namespace {

bool HasState(GtkWidget* window, GdkWindowState state) {
  GdkWindow* gdk = gtk_widget_get_window(window);
  return gdk && (gdk_window_get_state(gdk) & state) != 0;
}

}  // namespace

bool Window::IsMaximized() const { return HasState(impl_->window.get(), GDK_WINDOW_STATE_MAXIMIZED); }

void Window::ToggleMaximized() {
  if (impl_->closed) return;
  if (IsMaximized())
    gtk_window_unmaximize(impl_->win());
  else
    gtk_window_maximize(impl_->win());
}

bool Window::IsFullscreen() const { return HasState(impl_->window.get(), GDK_WINDOW_STATE_FULLSCREEN); }

void Window::SetFullscreen(bool on) {
  if (impl_->closed) return;
  if (on)
    gtk_window_fullscreen(impl_->win());
  else
    gtk_window_unfullscreen(impl_->win());
}

void Window::BeginMoveDrag() {
  if (impl_->closed) return;
  GdkEvent* event = gtk_get_current_event();
  if (!event) return;
  if (event->type == GDK_BUTTON_PRESS)
    gtk_window_begin_move_drag(impl_->win(), static_cast<int>(event->button.button),
                               static_cast<int>(event->button.x_root), static_cast<int>(event->button.y_root),
                               event->button.time);
  gdk_event_free(event);
}

void Window::RequestClose() {
  if (impl_->closed) return;
  g_idle_add_full(G_PRIORITY_DEFAULT, WindowEvents::OnRequestCloseIdle, new CloseCall{impl_->alive, this},
                  [](gpointer p) { delete static_cast<CloseCall*>(p); });
}

bool Window::CloseForQuit() { return WindowEvents::AskToClose(this, true); }

void Window::Close() {
  if (impl_->closed) return;
  impl_->closed = true;
  Forget(this);
  gtk_widget_hide(impl_->window.get());
  // Leaving the application lets it quit once its last window has closed.
  if (GtkApplication* app = gtk_window_get_application(impl_->win()))
    gtk_application_remove_window(app, impl_->win());
  Guard("Window::Event_Closed", [&] { Event_Closed(); });
}

bool Window::IsClosed() const { return impl_->closed; }

std::weak_ptr<char> Window::LifeToken() const { return impl_->alive; }

std::vector<Window*> OpenWindows() { return open_windows; }

std::vector<Window*> WindowsFrontToBack() { return front_order; }

std::int64_t LastUserPressMicros() { return last_press_us; }

void NoteUserPress() { NotePress(true); }

bool LastPressInPage() { return last_press_in_page; }

std::int64_t LastKeyPressMicros() { return last_key_us; }

std::uint64_t UserPressCount() { return press_count; }

bool AnyWindowActive() {
  GList* windows = gtk_window_list_toplevels();
  bool active = false;
  for (GList* w = windows; w && !active; w = w->next) active = gtk_window_is_active(GTK_WINDOW(w->data));
  g_list_free(windows);
  return active;
}

GtkWindow* NativeAccess::WindowOf(const Window& window) { return window.impl_->win(); }

GtkOverlay* LayersOf(GtkWindow* window) {
  return window ? static_cast<GtkOverlay*>(g_object_get_data(G_OBJECT(window), kLayersKey)) : nullptr;
}

GtkBox* BandsOf(GtkWindow* window) {
  return window ? static_cast<GtkBox*>(g_object_get_data(G_OBJECT(window), kBandsKey)) : nullptr;
}

GtkLayout* NativeAccess::ContentOf(const Window& window) { return GTK_LAYOUT(window.impl_->content); }

}  // namespace platform

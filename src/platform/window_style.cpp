/*
 * Styles GTK windows and restacks their content: it swaps the system frame for an empty title bar,
 * paints a rounded backdrop, lets a press on the background move the window, and makes one window
 * follow another. State is kept on the GTK objects themselves, as style classes and named object
 * data. Those marks also keep repeated calls from connecting a signal handler twice, and the event
 * handlers read them when an event arrives. Order matters around realization: the transparent
 * visual and the removal of the system's frame are only possible before it.
 */
#include "platform/window_style.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/appearance.h"
#include "platform/canvas.h"
#include "platform/content_layout.h"
#include "platform/graphics_native.h"
#include "platform/guard.h"
#include "platform/native.h"
#include "platform/picture.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "platform/window_buttons.h"

namespace platform::WindowStyle {
namespace {

// Style classes of the window node.
constexpr const char* kOwnTitleBar = "dorv-own-titlebar";
constexpr const char* kClear = "dorv-clear";
// The empty, never shown title bar that makes the toolkit draw the window's edges.
constexpr const char* kNoTitleBar = "dorv-no-titlebar";
// Must agree with the border-radius in the style sheet below: the backdrop is drawn with this
// value, while the toolkit shapes the decoration and its shadow with that one.
constexpr double kCornerRadius = 12;

// Without a compositor the toolkit frames its own edges with a solid border:
// our title bar reaches the window's edges instead. With one, clear windows
// take rounded corners and a soft shadow.
constexpr const char* kStyleSheet =
    "window.dorv-own-titlebar.solid-csd, window.dorv-own-titlebar.solid-csd decoration {"
    "  margin: 0; padding: 0; border-style: none; border-width: 0; border-radius: 0; box-shadow: none; }"
    "window.dorv-clear, window.dorv-clear decoration, window.dorv-clear layout {"
    "  background-color: transparent; background-image: none; }"
    "window.dorv-clear.csd decoration { border-radius: 12px;"
    "  box-shadow: 0 10px 30px rgba(0,0,0,0.28), 0 0 0 1px rgba(0,0,0,0.12); }";

// Gives null for a null window, so callers can pass on an optional window and test just the
// result.
GtkWindow* Win(const Window* window) { return window ? NativeAccess::WindowOf(*window) : nullptr; }

// The type check reads the object behind the handle, so a handle that isn't null must still point
// to a live object. One that is no widget gives null.
GtkWidget* WidgetOf(NativeHandle handle) {
  return handle && GTK_IS_WIDGET(handle) ? GTK_WIDGET(handle) : nullptr;
}

// Needed once per screen, since the provider serves the windows on that screen. The data set on
// the screen at the end is the mark that makes later calls return early.
void EnsureStyleSheet(GtkWindow* win) {
  GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(win));
  if (!screen || g_object_get_data(G_OBJECT(screen), "dorv-window-style")) return;
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kStyleSheet, -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // Hands our own reference to the screen, which drops it when the screen goes. Unreferencing the
  // provider here as well would release it twice.
  g_object_set_data_full(G_OBJECT(screen), "dorv-window-style", css, g_object_unref);
}

void SetClass(GtkWindow* win, const char* name, bool on) {
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(win));
  if (on)
    gtk_style_context_add_class(style, name);
  else
    gtk_style_context_remove_class(style, name);
}

// Recognizes the bar by the widget name that EmptyBar gives it, so the two must use the same
// constant. A null bar is not ours.
bool IsOurEmptyBar(GtkWidget* bar) { return bar && g_strcmp0(gtk_widget_get_name(bar), kNoTitleBar) == 0; }

GtkWidget* EmptyBar() {
  GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_widget_set_name(bar, kNoTitleBar);
  return bar;  // never shown: it takes no room
}

// Unlike the empty bar this one has to be shown, as it must take room and offer the close button.
// The title is read from the window as it stands at this moment.
GtkWidget* StandardBar(GtkWindow* win) {
  GtkWidget* bar = gtk_header_bar_new();
  gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), TRUE);
  gtk_header_bar_set_title(GTK_HEADER_BAR(bar), gtk_window_get_title(win));
  gtk_widget_show(bar);
  return bar;
}

// The backdrop of a clear window: a rounded sheet under the content, drawn
// before the content is (the window's own background is clear).
gboolean DrawBackdrop(GtkWidget* widget, cairo_t* cr, gpointer) {
  Guard("window style: backdrop", [&] {
    GtkWidget* content = gtk_bin_get_child(GTK_BIN(widget));
    if (!content) return;
    GtkAllocation a;
    gtk_widget_get_allocation(content, &a);
    // Caps the radius at half the shorter side, so that opposite corners can't overlap: content
    // 100 wide and 16 high gets a radius of 8 instead of 12.
    const double r = std::min({kCornerRadius, a.width / 2.0, a.height / 2.0});
    // Traces the outline clockwise from the top right corner; cairo joins the four arcs with
    // straight edges. The radius shrinks with the inset, 12 becoming 11.5 for an inset of 0.5, so
    // both outlines share the same corner centres.
    auto sheet = [&](double inset) {
      const double x = a.x + inset, y = a.y + inset, w = a.width - 2 * inset, h = a.height - 2 * inset;
      const double rr = std::max(0.0, r - inset);
      // Without a fresh subpath cairo would draw a line from any current point to the start of the
      // first arc.
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + w - rr, y + rr, rr, -M_PI / 2, 0);
      cairo_arc(cr, x + w - rr, y + h - rr, rr, 0, M_PI / 2);
      cairo_arc(cr, x + rr, y + h - rr, rr, M_PI / 2, M_PI);
      cairo_arc(cr, x + rr, y + rr, rr, M_PI, 1.5 * M_PI);
      cairo_close_path(cr);
    };
    // Asked at each drawing, so a change between dark and light shows with the next redraw.
    const bool dark = AppDrawsDark();
    cairo_save(cr);
    sheet(0);
    if (dark)
      cairo_set_source_rgba(cr, 44 / 255.0, 44 / 255.0, 50 / 255.0, 0.97);
    else
      cairo_set_source_rgba(cr, 246 / 255.0, 246 / 255.0, 248 / 255.0, 0.97);
    cairo_fill(cr);
    sheet(0.5);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0, 0.10);
    cairo_stroke(cr);
    cairo_restore(cr);
  });
  // Lets the drawing go on to GTK's own handler, which paints the content over the sheet.
  return FALSE;
}

// Clear, rounded and shadowed, over our backdrop. The transparent visual can
// only be chosen before the window is first on the screen.
void MakeClear(GtkWindow* win) {
  GtkWidget* widget = GTK_WIDGET(win);
  if (!gtk_widget_get_realized(widget))
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
      gtk_widget_set_visual(widget, rgba);
  gtk_widget_set_app_paintable(widget, TRUE);
  SetClass(win, kClear, true);
  // The sheet is slightly transparent, so a handler connected twice would paint it twice and make
  // it denser. The mark limits it to one per window.
  if (!g_object_get_data(G_OBJECT(win), "dorv-backdrop")) {
    g_signal_connect(win, "draw", G_CALLBACK(DrawBackdrop), nullptr);
    g_object_set_data(G_OBJECT(win), "dorv-backdrop", GINT_TO_POINTER(1));
  }
  gtk_widget_queue_draw(widget);
}

gboolean OnBackgroundPress(GtkWidget* layout, GdkEventButton* e, gpointer) {
  Guard("window style: background press", [&] {
    GtkWidget* top = gtk_widget_get_toplevel(layout);
    // The flag is looked up at each press, which is how movement is switched off while this
    // handler stays connected.
    if (!GTK_IS_WINDOW(top) || !g_object_get_data(G_OBJECT(top), "dorv-move-by-background")) return;
    // Only a press on the background itself, where no view lies.
    if (e->type != GDK_BUTTON_PRESS || e->button != GDK_BUTTON_PRIMARY ||
        e->window != gtk_layout_get_bin_window(GTK_LAYOUT(layout)))
      return;
    window_buttons::BeginMove(GTK_WINDOW(top), e);
  });
  return FALSE;
}

// A card that follows its parent: where the parent was last seen.
struct Follow {
  // Weak, so the card doesn't keep its parent alive; it reads as null once the parent is gone.
  GWeakRef parent;
  int x = 0, y = 0;
  // GLib keeps track of a weak reference by its address, so it has to be initialized and cleared
  // in place. The struct is therefore made on the heap and not copied.
  Follow() { g_weak_ref_init(&parent, nullptr); }
  ~Follow() { g_weak_ref_clear(&parent); }
};

// Moves the card by the distance the parent moved, so an offset the user gave the card survives.
// With the parent going from (100, 100) to (130, 90), a card at (200, 200) goes to (230, 190).
gboolean OnParentConfigure(GtkWidget* parent, GdkEvent*, gpointer data) {
  Guard("window style: parent moved", [&] {
    auto* card = GTK_WINDOW(data);
    auto* follow = static_cast<Follow*>(g_object_get_data(G_OBJECT(card), "dorv-follow"));
    if (!follow) return;
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(parent), &x, &y);
    const int dx = x - follow->x, dy = y - follow->y;
    follow->x = x;
    follow->y = y;
    // The event also comes when the parent is merely resized; with its position unchanged the card
    // stays put.
    if (dx == 0 && dy == 0) return;
    int cx = 0, cy = 0;
    gtk_window_get_position(card, &cx, &cy);
    gtk_window_move(card, cx + dx, cy + dy);
  });
  return FALSE;
}

// Puts a child of a layout on top again, keeping its place (see View::BringToFront).
void Reput(GtkLayout* layout, GtkWidget* child) {
  if (View* view = ViewAccess::ViewOf(child)) {
    view->BringToFront();
    return;
  }
  // The place is a property of the child within its layout and is lost on removal, so it is read
  // first.
  int x = 0, y = 0;
  gtk_container_child_get(GTK_CONTAINER(layout), child, "x", &x, "y", &y, nullptr);
  // The layout drops its reference on removal. Without this one the widget could be destroyed
  // before it is put back.
  g_object_ref(child);
  gtk_container_remove(GTK_CONTAINER(layout), child);
  gtk_layout_put(layout, child, x, y);
  content_layout::Track(layout, child);
  g_object_unref(child);
}

}  // namespace

// ---- windows ----

NativeHandle NativeWindow(const Window* window) { return Win(window); }

// Returns false when there is no window or when the system's frame can't be taken away any more.
// Turning the style off replaces the title bar only if it is our empty one; another bar stays.
bool Apply(Window* window, bool on) {
  GtkWindow* win = Win(window);
  if (!win) return false;
  EnsureStyleSheet(win);
  GtkWidget* bar = gtk_window_get_titlebar(win);
  const bool realized = gtk_widget_get_realized(GTK_WIDGET(win));
  if (on) {
    // The toolkit cannot take the system's frame from a window on the screen.
    if (realized && !bar) return false;
    if (!IsOurEmptyBar(bar)) gtk_window_set_titlebar(win, EmptyBar());
    SetClass(win, kOwnTitleBar, true);
    window_buttons::Show(win, window_buttons::kAll);
  } else {
    window_buttons::Show(win, 0);
    SetClass(win, kOwnTitleBar, false);
    // Before the first showing the system's own frame comes back; later the
    // toolkit's standard title bar stands in for it.
    if (IsOurEmptyBar(bar)) gtk_window_set_titlebar(win, realized ? StandardBar(win) : nullptr);
  }
  // A title bar that is never shown does not ask for a new layout by itself.
  gtk_widget_queue_resize(GTK_WIDGET(win));
  return true;
}

void StyleCard(Window* window) {
  GtkWindow* win = Win(window);
  if (!win) return;
  Apply(window, true);
  MakeClear(win);
  SetMovableByBackground(window, true);
  // Has to come after Apply, which asks for the full set of buttons.
  window_buttons::Show(win, 0);
}

void ShowCloseButton(Window* window) {
  GtkWindow* win = Win(window);
  if (!win) return;
  window_buttons::Show(win, window_buttons::kClose);
}

void SetMovableByBackground(Window* window, bool on) {
  GtkWindow* win = Win(window);
  if (!win) return;
  g_object_set_data(G_OBJECT(win), "dorv-move-by-background", GINT_TO_POINTER(on ? 1 : 0));
  GtkLayout* layout = NativeAccess::ContentOf(*window);
  // The handler is connected once per layout and stays. Later calls, and turning the feature off,
  // change just the flag on the window.
  if (!on || g_object_get_data(G_OBJECT(layout), "dorv-background-press")) return;
  g_object_set_data(G_OBJECT(layout), "dorv-background-press", GINT_TO_POINTER(1));
  gtk_widget_add_events(GTK_WIDGET(layout), GDK_BUTTON_PRESS_MASK);
  // The bin window exists only once the layout is realized; before that, the mask added to the
  // widget is enough. Setting events replaces the old mask, hence the current one is merged in.
  if (GdkWindow* bin = gtk_layout_get_bin_window(layout))
    gdk_window_set_events(bin, static_cast<GdkEventMask>(gdk_window_get_events(bin) | GDK_BUTTON_PRESS_MASK));
  g_signal_connect(layout, "button-press-event", G_CALLBACK(OnBackgroundPress), nullptr);
}

// Can be called again to change the parent: the card has one Follow record, and the handler on the
// former parent is removed first. A missing window, or a card attached to itself, changes nothing.
void AttachCard(Window* card, Window* parent) {
  GtkWindow* child = Win(card);
  GtkWindow* owner = Win(parent);
  if (!child || !owner || child == owner) return;
  gtk_window_set_transient_for(child, owner);
  auto* follow = static_cast<Follow*>(g_object_get_data(G_OBJECT(child), "dorv-follow"));
  if (follow) {
    // Getting a weak reference returns a strong one, which must be released below. Null means the
    // former parent is gone, and its handlers with it.
    if (GObject* old = static_cast<GObject*>(g_weak_ref_get(&follow->parent))) {
      // Matches the callback together with this card as its data, so other cards following the
      // same parent keep their handlers.
      g_signal_handlers_disconnect_by_func(old, reinterpret_cast<gpointer>(OnParentConfigure), child);
      g_object_unref(old);
    }
  } else {
    follow = new Follow;
    g_object_set_data_full(G_OBJECT(child), "dorv-follow", follow,
                           [](gpointer p) { delete static_cast<Follow*>(p); });
  }
  g_weak_ref_set(&follow->parent, owner);
  // The starting point for the first difference. Left at zero, the parent's whole position would
  // count as a movement and the card would jump.
  gtk_window_get_position(owner, &follow->x, &follow->y);
  // Disconnected by itself when the card goes.
  g_signal_connect_object(owner, "configure-event", G_CALLBACK(OnParentConfigure), child, GConnectFlags(0));
}

void SetDefaultIcon(const Picture& icon) {
  cairo_surface_t* surface = PictureAccess::SurfaceOf(icon);
  if (!surface) return;
  // Finishes pending drawing before the pixels are read.
  cairo_surface_flush(surface);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, icon.Width(), icon.Height());
  if (!pixbuf) return;
  gtk_window_set_default_icon(pixbuf);
  // GTK holds its own reference to the default icon, so ours can go.
  g_object_unref(pixbuf);
}

void SetAlpha(Window* window, double alpha) {
  if (GtkWindow* win = Win(window)) gtk_widget_set_opacity(GTK_WIDGET(win), std::clamp(alpha, 0.0, 1.0));
}

double Alpha(const Window* window) {
  GtkWindow* win = Win(window);
  return win ? gtk_widget_get_opacity(GTK_WIDGET(win)) : 1.0;
}

bool IsMinimized(const Window* window) { return window && window->IsMinimized(); }

void Restore(Window& window) { window.Restore(); }

// Works only while a button press is being handled, since the move is begun from GTK's current
// event. With no event, or one of another type, nothing happens.
void StartDrag(Window* window) {
  GtkWindow* win = Win(window);
  if (!win) return;
  GdkEvent* event = gtk_get_current_event();
  if (!event) return;
  if (event->type == GDK_BUTTON_PRESS) window_buttons::BeginMove(win, &event->button);
  // The current event is handed out as a copy that the caller must free.
  gdk_event_free(event);
}

void ToggleZoom(Window* window) { window_buttons::ToggleMaximized(Win(window)); }

bool IsZoomed(const Window* window) {
  GtkWindow* win = Win(window);
  return win && gtk_window_is_maximized(win);
}

// ---- views ----

NativeHandle NativeView(const View* view) { return view ? NativeAccess::WidgetOf(*view) : nullptr; }

bool MakeWebViewTransparent(WebView* viewer) {
  GtkWidget* widget = viewer ? NativeAccess::WidgetOf(*viewer) : nullptr;
  if (!widget || !WEBKIT_IS_WEB_VIEW(widget)) return false;
  // With zero opacity, whatever lies behind the view shows wherever the page paints no background
  // of its own.
  const GdkRGBA clear{0, 0, 0, 0};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(widget), &clear);
  return true;
}

void SetViewHidden(NativeHandle handle, bool hidden) {
  GtkWidget* widget = WidgetOf(handle);
  if (!widget) return;
  if (View* view = ViewAccess::ViewOf(widget))
    view->SetVisible(!hidden);
  else
    gtk_widget_set_visible(widget, !hidden);
}

void BringToFront(NativeHandle handle) {
  GtkWidget* widget = WidgetOf(handle);
  GtkWidget* parent = widget ? gtk_widget_get_parent(widget) : nullptr;
  if (parent && GTK_IS_LAYOUT(parent)) Reput(GTK_LAYOUT(parent), widget);
}

// Puts the widget directly below the reference; both must be children of the same layout. From
// bottom to top, A, R, B, W with reference R becomes A, W, R, B: W is put again, then R and B in
// their old order.
void SendBelow(NativeHandle handle, NativeHandle reference) {
  GtkWidget* widget = WidgetOf(handle);
  GtkWidget* ref = WidgetOf(reference);
  if (!widget || !ref || widget == ref) return;
  GtkWidget* parent = gtk_widget_get_parent(ref);
  if (!parent || !GTK_IS_LAYOUT(parent) || gtk_widget_get_parent(widget) != parent) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(parent));
  GList* at = g_list_find(children, ref);
  // Only the place directly below counts. In W, A, R the widget W is lower than R already but
  // still moves, giving A, W, R.
  const bool already = at && at->prev && at->prev->data == widget;
  // The layout stacks its children in the order they were put: put the view
  // again, then the reference and everything that lay above it.
  std::vector<GtkWidget*> above;
  for (GList* c = at; c; c = c->next)
    if (c->data != widget) above.push_back(GTK_WIDGET(c->data));
  g_list_free(children);
  if (already) return;
  Reput(GTK_LAYOUT(parent), widget);
  for (GtkWidget* w : above) Reput(GTK_LAYOUT(parent), w);
}

}  // namespace platform::WindowStyle

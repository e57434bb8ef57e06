/*
 * Draws a window's close, minimise and maximise buttons on one drawing area laid over its views,
 * and turns presses on that area into window commands. Show makes the area when buttons are first
 * asked for; later calls change its set of flags and its visibility. The area owns a State, which
 * the handlers fetch back from it, while the window keeps a plain pointer to the area. A press
 * only marks a button or a possible move; the release or the motion that follows decides what
 * comes of it.
 */
#include "platform/window_buttons.h"

#include <cmath>

#include "platform/appearance.h"
#include "platform/graphics.h"
#include "platform/graphics_native.h"
#include "platform/guard.h"
#include "platform/native.h"

namespace platform::window_buttons {
namespace {

constexpr const char* kButtonsKey = "platform-window-buttons";
// The area's place in the window and the buttons' centres inside it.
constexpr int kLeft = 8, kTop = 8, kWidth = 64, kHeight = 24;
// The reach is wider than the circle, so a near miss still counts: a press 7 px from a centre
// hits. With centres 20 px apart, two reaches of 8 can't overlap.
constexpr double kCentreY = 12, kRadius = 6, kReach = 8;
constexpr int kOrder[] = {kClose, kMinimize, kMaximize};

struct State {
  GtkWindow* window = nullptr;
  int shown = 0;
  bool inside = false;  // the pointer is over the area: the buttons show their signs
  int pressed = 0;      // the button under a press not yet released
  // A press beside the buttons: the window moves once the pointer has gone
  // a little way with it held (so that a double press stays a double press).
  bool may_move = false;
  // In screen coordinates, which is what OnMotion compares with and what the move request takes.
  double press_x = 0, press_y = 0;
};

// Gives 12, 32 and 52 inside the area; with kLeft added, 20, 40 and 60 in the window. A button
// left out of the set leaves its gap, since the others don't close up.
double CentreX(int button) {
  int i = button == kClose ? 0 : button == kMinimize ? 1 : 2;
  return 12 + 20.0 * i;
}

State* StateOf(GtkWidget* area) { return static_cast<State*>(g_object_get_data(G_OBJECT(area), "state")); }

GtkWidget* AreaOf(GtkWindow* window) {
  return window ? static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), kButtonsKey)) : nullptr;
}

// Buttons that aren't shown can't be hit. The result 0 can stand for none because each flag is
// nonzero.
int ButtonAt(const State& s, double x, double y) {
  for (int b : kOrder)
    if ((s.shown & b) && std::hypot(x - CentreX(b), y - kCentreY) <= kReach) return b;
  return 0;
}

void Paint(Graphics& g, const State& s) {
  // The pointer lights the buttons of a window in the background too.
  const bool lit = s.inside || gtk_window_is_active(s.window);
  const bool dark = AppDrawsDark();
  for (int b : kOrder) {
    if (!(s.shown & b)) continue;
    const double cx = CentreX(b), cy = kCentreY;
    Color fill = b == kClose      ? Color::Hex(0xFF5F57)
                 : b == kMinimize ? Color::Hex(0xFEBC2E)
                                  : Color::Hex(0x28C840);
    if (!lit) fill = dark ? Color::Hex(0x55565C) : Color::Hex(0xCDCDD1);
    // Comes after the grey is chosen, so a pressed button darkens in either look. Each channel
    // goes to four fifths: 255 becomes 204.
    if (s.pressed == b) fill = Color::RGB(fill.Red() * 4 / 5, fill.Green() * 4 / 5, fill.Blue() * 4 / 5);
    g.SetColor(fill);
    g.FillOval(cx - kRadius, cy - kRadius, 2 * kRadius, 2 * kRadius);
    g.SetColor(Color::Hex(0x000000, 30));
    g.SetPenWidth(1);
    // Inset by half the pen's width, the rim covers radius 5 to 6 and stays within the filled
    // circle.
    g.StrokeOval(cx - kRadius + 0.5, cy - kRadius + 0.5, 2 * kRadius - 1, 2 * kRadius - 1);
    if (!s.inside) continue;
    // The sign of each button, shown while the pointer is near them.
    g.SetColor(Color::Hex(0x000000, 150));
    g.SetPenWidth(1.3);
    const double d = 2.6;
    if (b == kClose) {
      g.DrawLine(cx - d, cy - d, cx + d, cy + d);
      g.DrawLine(cx - d, cy + d, cx + d, cy - d);
    } else {
      // Minimise keeps this single line; maximise crosses it with an upright one to make a plus.
      g.DrawLine(cx - d - 0.6, cy, cx + d + 0.6, cy);
      if (b == kMaximize) g.DrawLine(cx, cy - d - 0.6, cx, cy + d + 0.6);
    }
  }
}

gboolean OnDraw(GtkWidget* area, cairo_t* cr, gpointer) {
  Guard("window buttons: draw", [&] {
    const State* s = StateOf(area);
    if (!s) return;
    GraphicsAccess::Paint(cr, gtk_widget_get_allocated_width(area), gtk_widget_get_allocated_height(area),
                          [&](Graphics& g) { Paint(g, *s); });
  });
  return TRUE;
}

// The return stands outside the guarded body, so presses of other mouse buttons are also used up
// here and don't reach the widgets around the area.
gboolean OnPress(GtkWidget* area, GdkEventButton* e, gpointer) {
  Guard("window buttons: press", [&] {
    State* s = StateOf(area);
    if (!s || e->button != GDK_BUTTON_PRIMARY) return;
    const int b = ButtonAt(*s, e->x, e->y);
    if (e->type == GDK_BUTTON_PRESS && b) {
      s->pressed = b;
      gtk_widget_queue_draw(area);
    } else if (e->type == GDK_BUTTON_PRESS) {
      s->may_move = true;
      s->press_x = e->x_root;
      s->press_y = e->y_root;
    } else if (e->type == GDK_2BUTTON_PRESS && !b) {
      // GTK sends a plain second press before the double one, and that press has set may_move
      // again. It is cleared so that the maximised window isn't dragged by a small motion
      // afterwards.
      s->may_move = false;
      ToggleMaximized(s->window);
    }
  });
  return TRUE;
}

// GDK sends the release to the area that took the press even when the pointer has left it, so a
// press can be called off by letting go elsewhere.
gboolean OnRelease(GtkWidget* area, GdkEventButton* e, gpointer) {
  Guard("window buttons: release", [&] {
    State* s = StateOf(area);
    if (!s || e->button != GDK_BUTTON_PRIMARY) return;
    s->may_move = false;
    if (!s->pressed) return;
    const int b = s->pressed;
    // Cleared before the position is tested, so that the button loses its dark look whether or not
    // its command runs.
    s->pressed = 0;
    gtk_widget_queue_draw(area);
    if (ButtonAt(*s, e->x, e->y) != b) return;  // let go elsewhere: nothing
    if (b == kClose)
      gtk_window_close(s->window);  // as the window manager's close: the window may refuse
    else if (b == kMinimize)
      gtk_window_iconify(s->window);
    else
      ToggleMaximized(s->window);
  });
  return TRUE;
}

gboolean OnMotion(GtkWidget* area, GdkEventMotion* e, gpointer) {
  Guard("window buttons: motion", [&] {
    State* s = StateOf(area);
    if (!s || !s->may_move || !(e->state & GDK_BUTTON1_MASK)) return;
    // Stands in when there are no settings to ask. With a threshold of 8, a motion of 6 px across
    // and 6 down is about 8.5 and starts the move.
    int threshold = 8;
    if (GtkSettings* settings = gtk_widget_get_settings(area))
      g_object_get(settings, "gtk-dnd-drag-threshold", &threshold, nullptr);
    if (std::hypot(e->x_root - s->press_x, e->y_root - s->press_y) < threshold) return;
    // One press starts one move: further motion must not ask for it again. The move is given the
    // place of the press, not the pointer's present one, so the window doesn't lag by the
    // threshold.
    s->may_move = false;
    gtk_window_begin_move_drag(s->window, GDK_BUTTON_PRIMARY, static_cast<int>(s->press_x),
                               static_cast<int>(s->press_y), e->time);
  });
  return TRUE;
}

gboolean OnCrossing(GtkWidget* area, GdkEventCrossing* e, gpointer) {
  Guard("window buttons: crossing", [&] {
    State* s = StateOf(area);
    if (!s) return;
    // A grab of our own (the press) also sends crossings: only real ones count.
    if (e->mode == GDK_CROSSING_NORMAL || e->mode == GDK_CROSSING_UNGRAB) s->inside = e->type == GDK_ENTER_NOTIFY;
    gtk_widget_queue_draw(area);
  });
  return FALSE;
}

bool Fullscreen(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  // A window not yet realized has no GdkWindow and counts as not full screen.
  return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

// A full-screen window has no frame to close, shrink or move: the buttons go
// while it lasts, and the tab strip takes their room.
void ShowFor(GtkWidget* area, bool fullscreen) {
  // An empty set hides the area as well, so that it takes no presses from the views beneath.
  gtk_widget_set_visible(area, StateOf(area)->shown != 0 && !fullscreen);
}

gboolean OnWindowState(GtkWidget*, GdkEventWindowState* e, gpointer area) {
  Guard("window buttons: state", [&] {
    if (e->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)
      ShowFor(GTK_WIDGET(area), (e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
  });
  return FALSE;
}

GtkWidget* Make(GtkWindow* window) {
  GtkOverlay* layers = LayersOf(window);
  if (!layers) return nullptr;
  GtkWidget* area = gtk_drawing_area_new();
  // The State is deleted with the area's data. Fields after window start at their defaults.
  g_object_set_data_full(G_OBJECT(area), "state", new State{window},
                         [](gpointer p) { delete static_cast<State*>(p); });
  gtk_widget_set_halign(area, GTK_ALIGN_START);
  gtk_widget_set_valign(area, GTK_ALIGN_START);
  gtk_widget_set_margin_start(area, kLeft);
  gtk_widget_set_margin_top(area, kTop);
  gtk_widget_set_size_request(area, kWidth, kHeight);
  // Motion is asked for only with the first button held; hovering is followed through the enter
  // and leave events.
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_BUTTON1_MOTION_MASK |
                                  GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(area, "draw", G_CALLBACK(OnDraw), nullptr);
  g_signal_connect(area, "button-press-event", G_CALLBACK(OnPress), nullptr);
  g_signal_connect(area, "button-release-event", G_CALLBACK(OnRelease), nullptr);
  g_signal_connect(area, "motion-notify-event", G_CALLBACK(OnMotion), nullptr);
  g_signal_connect(area, "enter-notify-event", G_CALLBACK(OnCrossing), nullptr);
  g_signal_connect(area, "leave-notify-event", G_CALLBACK(OnCrossing), nullptr);
  // Lit while the window is in front, grey behind others.
  g_signal_connect_object(window, "notify::is-active", G_CALLBACK(gtk_widget_queue_draw), area,
                          G_CONNECT_SWAPPED);
  // Connected by object, so the handler goes when the area does. Without the swap flag the area
  // arrives as the last argument.
  g_signal_connect_object(window, "window-state-event", G_CALLBACK(OnWindowState), area, GConnectFlags(0));
  gtk_overlay_add_overlay(layers, area);
  g_object_set_data(G_OBJECT(window), kButtonsKey, area);
  // Still hidden, as GTK makes its widgets; Show decides whether it appears.
  return area;
}

}  // namespace

void Show(GtkWindow* window, int buttons) {
  if (!window) return;
  GtkWidget* area = AreaOf(window);
  if (!area && buttons == 0) return;
  if (!area && !(area = Make(window))) return;
  // Bits outside kAll are dropped: 9 becomes 1, the close button alone.
  StateOf(area)->shown = buttons & kAll;
  // The state is asked for here because a window already in full screen sends no change event for
  // it.
  ShowFor(area, Fullscreen(window));
  gtk_widget_queue_draw(area);
}

// Gives 0 in full screen although the State keeps its set, which returns when full screen ends.
int Shown(GtkWindow* window) {
  GtkWidget* area = AreaOf(window);
  return area && gtk_widget_get_visible(area) ? StateOf(area)->shown : 0;
}

void ToggleMaximized(GtkWindow* window) {
  if (!window) return;
  if (gtk_window_is_maximized(window))
    gtk_window_unmaximize(window);
  else
    gtk_window_maximize(window);
}

// Passes on the press's own button, so a caller may start a move with one other than the primary.
void BeginMove(GtkWindow* window, const GdkEventButton* press) {
  if (!window || !press) return;
  gtk_window_begin_move_drag(window, static_cast<int>(press->button), static_cast<int>(press->x_root),
                             static_cast<int>(press->y_root), press->time);
}

}  // namespace platform::window_buttons

#include "platform/canvas.h"

#include <gtk/gtk.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/event_native.h"
#include "platform/gobject_ref.h"
#include "platform/graphics_native.h"
#include "platform/guard.h"
#include "platform/native.h"

namespace platform {

struct Canvas::Impl {
  GtkWidget* area = nullptr;
  SignalSet signals;
  bool opaque = false;
  CursorShape cursor = CursorShape::Default;
  Color background = Color::Hex(0xFFFFFF);
  int held_button = 0;  // the button of the claimed press, 0 when none
  bool inside = false;
  bool click_through = false;
  // The point last reported by a move or drag: the same point is not reported twice.
  int moved_x = -1 << 30, moved_y = 0, moved_window_x = 0, moved_window_y = 0;
  // Counting clicks: the last press.
  guint32 last_time = 0;
  int last_button = 0, last_x = 0, last_y = 0, clicks = 0;
  // Expires with the Canvas: handlers may destroy it.
  std::shared_ptr<char> alive = std::make_shared<char>();
  std::vector<Rect> asked;  // only while tests look at them
};

namespace {

bool keep_asked_areas = false;

int Whole(double v) { return static_cast<int>(std::floor(v)); }

// The screen point in the content area that holds the widget (a layout that
// never scrolls); from its allocation when the widget is elsewhere.
void PutContentPoint(GtkWidget* area, double x_root, double y_root, double x, double y, MouseEvent& m) {
  GtkWidget* parent = gtk_widget_get_parent(area);
  GdkWindow* bin = GTK_IS_LAYOUT(parent) ? gtk_layout_get_bin_window(GTK_LAYOUT(parent)) : nullptr;
  if (bin) {
    int ox = 0, oy = 0;
    gdk_window_get_origin(bin, &ox, &oy);
    m.window_x = Whole(x_root) - ox;
    m.window_y = Whole(y_root) - oy;
    return;
  }
  GtkAllocation at;
  gtk_widget_get_allocation(area, &at);
  m.window_x = at.x + Whole(x);
  m.window_y = at.y + Whole(y);
}

}  // namespace

struct CanvasEvents {
  static gboolean OnDraw(GtkWidget* w, cairo_t* cr, gpointer data) {
    auto* c = static_cast<Canvas*>(data);
    Guard("Canvas::OnPaint", [&] {
      GraphicsAccess::Paint(cr, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w),
                            [&](Graphics& g) {
                              if (c->impl_->opaque) g.Clear(c->impl_->background);
                              if (c->OnPaint) c->OnPaint(g);
                            });
    });
    return FALSE;
  }

  static int CountClicks(Canvas::Impl& i, const GdkEventButton* e) {
    int time = 400, distance = 5;
    if (GtkSettings* s = gtk_settings_get_default())
      g_object_get(s, "gtk-double-click-time", &time, "gtk-double-click-distance", &distance, nullptr);
    int x = Whole(e->x), y = Whole(e->y);
    bool again = i.clicks > 0 && static_cast<int>(e->button) == i.last_button &&
                 e->time - i.last_time <= static_cast<guint32>(time) && std::abs(x - i.last_x) <= distance &&
                 std::abs(y - i.last_y) <= distance;
    i.clicks = again ? i.clicks + 1 : 1;
    i.last_time = e->time;
    i.last_button = static_cast<int>(e->button);
    i.last_x = x;
    i.last_y = y;
    return i.clicks;
  }

  static gboolean OnPress(GtkWidget*, GdkEventButton* e, gpointer data) {
    // GTK adds its own double and triple press events after the plain ones.
    if (e->type != GDK_BUTTON_PRESS) return TRUE;
    auto* c = static_cast<Canvas*>(data);
    MouseEvent m{Whole(e->x), Whole(e->y), static_cast<int>(e->button), CountClicks(*c->impl_, e),
                 ModifiersOf(e->state)};
    PutContentPoint(c->impl_->area, e->x_root, e->y_root, e->x, e->y, m);
    std::weak_ptr<char> alive = c->impl_->alive;
    bool claimed = false;
    if (c->OnMouseDown) claimed = GuardValue("Canvas::OnMouseDown", false, [&] { return c->OnMouseDown(m); });
    if (!alive.expired() && claimed && c->impl_->held_button == 0) c->impl_->held_button = m.button;
    return TRUE;
  }

  static gboolean OnRelease(GtkWidget*, GdkEventButton* e, gpointer data) {
    auto* c = static_cast<Canvas*>(data);
    if (c->impl_->held_button == 0 || static_cast<int>(e->button) != c->impl_->held_button) return TRUE;
    c->impl_->held_button = 0;
    MouseEvent m{Whole(e->x), Whole(e->y), static_cast<int>(e->button), c->impl_->clicks,
                 ModifiersOf(e->state)};
    PutContentPoint(c->impl_->area, e->x_root, e->y_root, e->x, e->y, m);
    if (c->OnMouseUp) Guard("Canvas::OnMouseUp", [&] { c->OnMouseUp(m); });
    return TRUE;
  }

  static gboolean OnMotion(GtkWidget*, GdkEventMotion* e, gpointer data) {
    auto* c = static_cast<Canvas*>(data);
    MouseEvent m{Whole(e->x), Whole(e->y), 0, 0, ModifiersOf(e->state)};
    PutContentPoint(c->impl_->area, e->x_root, e->y_root, e->x, e->y, m);
    // A view moved under the pointer meets the same point of its own at a new place.
    if (m.x == c->impl_->moved_x && m.y == c->impl_->moved_y && m.window_x == c->impl_->moved_window_x &&
        m.window_y == c->impl_->moved_window_y)
      return TRUE;
    c->impl_->moved_x = m.x;
    c->impl_->moved_y = m.y;
    c->impl_->moved_window_x = m.window_x;
    c->impl_->moved_window_y = m.window_y;
    constexpr guint kButtons =
        GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK;
    // A press whose release went elsewhere (the window system took the
    // pointer to move the window) ends with the first move without buttons.
    if (c->impl_->held_button != 0 && (e->state & kButtons) == 0) c->impl_->held_button = 0;
    if (c->impl_->held_button != 0) {
      m.button = c->impl_->held_button;
      if (c->OnMouseDrag) Guard("Canvas::OnMouseDrag", [&] { c->OnMouseDrag(m); });
    } else if ((e->state & kButtons) == 0 && c->OnMouseMove) {
      Guard("Canvas::OnMouseMove", [&] { c->OnMouseMove(m); });
    }
    return TRUE;
  }

  // GDK reports a move that crosses into or out of the canvas as the crossing
  // alone: the crossing's point is handed on as the move (or drag) it was.
  static gboolean OnCrossing(GtkWidget*, GdkEventCrossing* e, gpointer data) {
    auto* c = static_cast<Canvas*>(data);
    if (e->detail == GDK_NOTIFY_INFERIOR) return FALSE;
    bool enter = e->type == GDK_ENTER_NOTIFY;
    std::weak_ptr<char> alive = c->impl_->alive;
    if (enter != c->impl_->inside) {
      c->impl_->inside = enter;
      if (enter && c->OnMouseEnter) Guard("Canvas::OnMouseEnter", [&] { c->OnMouseEnter(); });
      if (!enter && c->OnMouseExit) Guard("Canvas::OnMouseExit", [&] { c->OnMouseExit(); });
      if (alive.expired()) return FALSE;
    }
    if (e->mode == GDK_CROSSING_NORMAL && (enter || c->impl_->held_button != 0)) {
      GdkEventMotion motion{};
      motion.type = GDK_MOTION_NOTIFY;
      motion.x = e->x;
      motion.y = e->y;
      motion.x_root = e->x_root;
      motion.y_root = e->y_root;
      motion.state = e->state;
      OnMotion(nullptr, &motion, data);
    }
    return FALSE;
  }

  static gboolean OnScroll(GtkWidget*, GdkEventScroll* e, gpointer data) {
    auto* c = static_cast<Canvas*>(data);
    WheelEvent w{Whole(e->x), Whole(e->y), 0, 0, ModifiersOf(e->state)};
    switch (e->direction) {
      case GDK_SCROLL_UP:
        w.delta_y = -1;
        break;
      case GDK_SCROLL_DOWN:
        w.delta_y = 1;
        break;
      case GDK_SCROLL_LEFT:
        w.delta_x = -1;
        break;
      case GDK_SCROLL_RIGHT:
        w.delta_x = 1;
        break;
      default:
        w.delta_x = static_cast<int>(std::lround(e->delta_x));
        w.delta_y = static_cast<int>(std::lround(e->delta_y));
    }
    if (!c->OnMouseWheel || (w.delta_x == 0 && w.delta_y == 0)) return FALSE;
    return GuardValue("Canvas::OnMouseWheel", false, [&] { return c->OnMouseWheel(w); });
  }

  // The pointer's shape belongs to the canvas's own window, which exists only while realized.
  static void ApplyCursor(Canvas& c) {
    GdkWindow* window = gtk_widget_get_window(c.impl_->area);
    if (!window || !gtk_widget_get_realized(c.impl_->area)) return;
    GdkCursor* cursor = nullptr;
    if (c.impl_->cursor == CursorShape::ColumnResize)
      cursor = gdk_cursor_new_from_name(gdk_window_get_display(window), "col-resize");
    gdk_window_set_cursor(window, cursor);
    if (cursor) g_object_unref(cursor);
  }

  // An empty input shape sends the pointer to whatever lies beneath.
  static void ApplyClickThrough(Canvas& c) {
    if (!gtk_widget_get_realized(c.impl_->area)) return;
    cairo_region_t* nothing = cairo_region_create();
    gtk_widget_input_shape_combine_region(c.impl_->area, c.impl_->click_through ? nothing : nullptr);
    cairo_region_destroy(nothing);
  }

  static void OnRealize(GtkWidget*, gpointer data) {
    ApplyCursor(*static_cast<Canvas*>(data));
    ApplyClickThrough(*static_cast<Canvas*>(data));
  }

  static void OnUnmap(GtkWidget*, gpointer data) {
    // A hidden canvas holds no press and has no pointer in it.
    auto* c = static_cast<Canvas*>(data);
    c->impl_->held_button = 0;
    c->impl_->inside = false;
  }
};

Canvas::Canvas() : impl_(std::make_unique<Impl>()) {
  GtkWidget* area = gtk_drawing_area_new();
  impl_->area = area;
  NativeAccess::SetWidget(*this, area);
  gtk_widget_set_can_focus(area, FALSE);
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                  GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK);
  auto& s = impl_->signals;
  s.Connect(area, "draw", G_CALLBACK(CanvasEvents::OnDraw), this);
  s.Connect(area, "button-press-event", G_CALLBACK(CanvasEvents::OnPress), this);
  s.Connect(area, "button-release-event", G_CALLBACK(CanvasEvents::OnRelease), this);
  s.Connect(area, "motion-notify-event", G_CALLBACK(CanvasEvents::OnMotion), this);
  s.Connect(area, "enter-notify-event", G_CALLBACK(CanvasEvents::OnCrossing), this);
  s.Connect(area, "leave-notify-event", G_CALLBACK(CanvasEvents::OnCrossing), this);
  s.Connect(area, "scroll-event", G_CALLBACK(CanvasEvents::OnScroll), this);
  s.Connect(area, "unmap", G_CALLBACK(CanvasEvents::OnUnmap), this);
  s.Connect(area, "realize", G_CALLBACK(CanvasEvents::OnRealize), this);
}

Canvas::~Canvas() { impl_->signals.DisconnectAll(); }

void Canvas::Invalidate() {
  if (keep_asked_areas)
    impl_->asked.push_back({0, 0, gtk_widget_get_allocated_width(impl_->area), gtk_widget_get_allocated_height(impl_->area)});
  gtk_widget_queue_draw(impl_->area);
}

void Canvas::Invalidate(const Rect& area) {
  if (area.width <= 0 || area.height <= 0) return;
  if (keep_asked_areas) impl_->asked.push_back(area);
  gtk_widget_queue_draw_area(impl_->area, area.x, area.y, area.width, area.height);
}

namespace canvas_testing {

std::vector<Rect> TakeAskedAreas(Canvas& canvas) {
  keep_asked_areas = true;
  return std::exchange(canvas.impl_->asked, {});
}

}  // namespace canvas_testing

void Canvas::SetClickThrough(bool through) {
  impl_->click_through = through;
  CanvasEvents::ApplyClickThrough(*this);
}

void Canvas::SetOpaque(bool opaque) {
  if (opaque == impl_->opaque) return;
  impl_->opaque = opaque;
  Invalidate();
}

bool Canvas::IsOpaque() const { return impl_->opaque; }

void Canvas::SetBackgroundColor(Color color) {
  impl_->background = color;
  if (impl_->opaque) Invalidate();
}

void Canvas::SetCursor(CursorShape shape) {
  if (shape == impl_->cursor) return;
  impl_->cursor = shape;
  CanvasEvents::ApplyCursor(*this);
}

CursorShape Canvas::Cursor() const { return impl_->cursor; }

}  // namespace platform

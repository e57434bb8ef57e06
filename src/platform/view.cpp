/*
 * Keeps for each view a GTK widget and the rectangle it should have, and turns calls on the view
 * into moves, sizes and visibility of that widget inside the window's GtkLayout. The widget points
 * back to its View through object data, and the layout's own data names the view shown alone, if
 * there is one. Until SetWidget has run, calls do nothing to the screen and at most remember what
 * was asked. A given frame passes through Take, which records it with the content size, and Apply,
 * which hands it to GTK; FollowContent later derives new frames from that record.
 */
#include "platform/view.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

#include "platform/content_layout.h"
#include "platform/gobject_ref.h"
#include "platform/native.h"
#include "platform/window.h"

namespace platform {
namespace {

// Both keys hold plain pointers that GTK does not clear when their target goes: the destructor and
// TakeWidget reset the first, ShowAlone(false) the second.
constexpr const char* kViewKey = "platform-view";
constexpr const char* kAloneKey = "platform-alone-view";

GtkLayout* LayoutOf(GtkWidget* w) {
  GtkWidget* parent = w ? gtk_widget_get_parent(w) : nullptr;
  return parent && GTK_IS_LAYOUT(parent) ? GTK_LAYOUT(parent) : nullptr;
}

GtkWidget* AloneIn(GtkLayout* layout) {
  return layout ? static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(layout), kAloneKey)) : nullptr;
}

// An edge pair along one axis: where the view goes when the content grows
// from reference to now.
void Follow(bool near, bool far, int reference, int now, int pos, int length, int& out_pos, int& out_length) {
  // Position 10 and length 80 in a reference of 100 leave a far gap of 10. At 150, both edges give
  // length 150 - 10 - 10 = 130, the far edge alone gives position 150 - 10 - 80 = 60, and
  // otherwise nothing changes.
  int far_gap = reference - (pos + length);
  out_pos = pos;
  out_length = length;
  if (near && far)
    out_length = std::max(0, now - far_gap - pos);
  else if (far)
    out_pos = now - far_gap - length;
}

}  // namespace

struct View::Impl {
  GRef<GtkWidget> widget;
  // Resizes are computed from base and reference, never from frame, so rounding or a width cut to
  // 0 in a small window is not carried into the next size.
  Rect base;       // the frame last given
  Size reference;  // the content size when it was given
  Rect frame;      // the frame in force
  AnchorSides anchors;
  bool visible = true;
  bool over_alone = false;  // shows, when visible, over a view shown alone

  void Apply() {
    GtkWidget* w = widget.get();
    if (!w) return;
    GtkLayout* layout = LayoutOf(w);
    if (layout) gtk_layout_move(layout, w, frame.x, frame.y);
    gtk_widget_set_size_request(w, std::max(frame.width, 0), std::max(frame.height, 0));
    // A view on the screen takes its new frame now: a later allocation pass
    // does not always come when the window keeps its size (a title bar
    // appearing inside it), and a web view then paints at its old size.
    if (!layout || !gtk_widget_get_realized(w) || !gtk_widget_get_visible(w)) return;
    GtkRequisition least;
    gtk_widget_get_preferred_size(w, &least, nullptr);
    // A frame below the widget's minimum is allocated at that minimum, while frame itself keeps
    // the size asked for.
    GtkAllocation wanted{frame.x, frame.y, std::max(frame.width, least.width), std::max(frame.height, least.height)};
    GtkAllocation now;
    gtk_widget_get_allocation(w, &now);
    if (now.x != wanted.x || now.y != wanted.y || now.width != wanted.width || now.height != wanted.height)
      gtk_widget_size_allocate(w, &wanted);
  }

  void Take(const Rect& f) {
    base = frame = f;
    // Outside a layout there is no content size to read, so reference stays as it was; PlaceIn
    // calls Take again once the widget has a parent.
    if (GtkLayout* layout = LayoutOf(widget.get())) reference = content_layout::CurrentSize(layout);
  }
};

View::View() : view_impl_(std::make_unique<Impl>()) {}

View::~View() {
  if (GtkWidget* w = view_impl_->widget.get()) {
    // Leaving comes first, while the widget still leads to this View, so that a view shown alone
    // gives the others back. The pointer is cleared before the destroy, so handlers that run
    // during it find no View.
    RemoveFromWindow();
    g_object_set_data(G_OBJECT(w), kViewKey, nullptr);
    gtk_widget_destroy(w);
  }
}

void View::PlaceIn(Window& window, const Rect& frame) {
  GtkWidget* w = view_impl_->widget.get();
  if (!w) return;
  // A GTK widget has one parent at a time, so it must leave the old one before the put. Take
  // follows the put because it finds the content size through the parent.
  RemoveFromWindow();
  GtkLayout* layout = NativeAccess::ContentOf(window);
  gtk_layout_put(layout, w, frame.x, frame.y);
  content_layout::Track(layout, w);
  view_impl_->Take(frame);
  view_impl_->Apply();
  gtk_widget_set_visible(w, view_impl_->visible);
}

void View::SetFrame(const Rect& frame) {
  view_impl_->Take(frame);
  view_impl_->Apply();
}

Rect View::Frame() const { return view_impl_->frame; }

void View::RemoveFromWindow() {
  GtkWidget* w = view_impl_->widget.get();
  if (!w) return;
  // A view shown alone that leaves (its tab closed while its page was full
  // screen) gives the others their place back: its mark would hide them for good.
  ShowAlone(false);
  if (GtkWidget* parent = gtk_widget_get_parent(w)) gtk_container_remove(GTK_CONTAINER(parent), w);
}

bool View::IsPlaced() const {
  GtkWidget* w = view_impl_->widget.get();
  return w && gtk_widget_get_parent(w);
}

void View::SetAnchors(const AnchorSides& anchors) { view_impl_->anchors = anchors; }

AnchorSides View::Anchors() const { return view_impl_->anchors; }

void View::Redraw() {
  if (GtkWidget* w = view_impl_->widget.get()) gtk_widget_queue_draw(w);
}

void View::BringToFront() {
  GtkWidget* w = view_impl_->widget.get();
  GtkLayout* layout = LayoutOf(w);
  if (!layout) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(layout));
  // A view already in front is left alone, which spares it being unmapped and mapped again.
  bool last = g_list_last(children) && g_list_last(children)->data == w;
  g_list_free(children);
  if (last) return;
  // The layout draws its children in the order they were put: putting it
  // again makes it the last. The view keeps its frame and its anchoring.
  bool focused = gtk_widget_has_focus(w);
  g_object_ref(w);
  gtk_container_remove(GTK_CONTAINER(layout), w);
  gtk_layout_put(layout, w, view_impl_->frame.x, view_impl_->frame.y);
  content_layout::Track(layout, w);
  gtk_widget_set_visible(w, view_impl_->visible);
  g_object_unref(w);
  // Taking a widget out of its container loses its keyboard focus, hence the check before the
  // removal.
  if (focused) gtk_widget_grab_focus(w);
}

void View::SetVisible(bool visible) {
  // The wish is kept even when a view shown alone hides this one now; ShowAlone(false) reads it to
  // restore the right state.
  view_impl_->visible = visible;
  GtkWidget* w = view_impl_->widget.get();
  if (!w) return;
  GtkWidget* alone = AloneIn(LayoutOf(w));
  gtk_widget_set_visible(w, visible && (!alone || alone == w || view_impl_->over_alone));
}

void View::ShowOverAlone(bool over) {
  view_impl_->over_alone = over;
  // Repeats the present wish only to work out the widget's visibility under the new setting.
  SetVisible(view_impl_->visible);
}

void View::ShowAlone(bool alone) {
  GtkWidget* w = view_impl_->widget.get();
  GtkLayout* layout = LayoutOf(w);
  if (!layout) return;
  // Only the view that is shown alone can end that state, so RemoveFromWindow and TakeWidget may
  // call this for any view.
  if (!alone && AloneIn(layout) != w) return;
  g_object_set_data(G_OBJECT(layout), kAloneKey, alone ? w : nullptr);
  GList* children = gtk_container_get_children(GTK_CONTAINER(layout));
  for (GList* c = children; c; c = c->next) {
    GtkWidget* other = GTK_WIDGET(c->data);
    if (other == w) continue;
    const View* view = ViewAccess::ViewOf(other);
    const bool over = view && view->view_impl_->over_alone;
    // While alone, just the views marked over_alone can show, and afterwards each returns to its
    // own wish. A child without a View has no wish and is simply hidden, then shown.
    gtk_widget_set_visible(other, (!alone || over) && (!view || view->IsVisible()));
  }
  g_list_free(children);
}

bool View::IsVisible() const { return view_impl_->visible; }

bool View::IsOnScreen() const {
  GtkWidget* w = view_impl_->widget.get();
  return w && gtk_widget_get_mapped(w);
}

void View::SetEnabled(bool enabled) {
  if (GtkWidget* w = view_impl_->widget.get()) gtk_widget_set_sensitive(w, enabled);
}

bool View::IsEnabled() const {
  GtkWidget* w = view_impl_->widget.get();
  return w && gtk_widget_get_sensitive(w);
}

void View::GrabFocus() {
  if (GtkWidget* w = view_impl_->widget.get()) gtk_widget_grab_focus(w);
}

bool View::HasFocus() const {
  GtkWidget* w = view_impl_->widget.get();
  return w && gtk_widget_has_focus(w);
}

void View::SetTooltip(const std::string& text) {
  if (GtkWidget* w = view_impl_->widget.get())
    gtk_widget_set_tooltip_text(w, text.empty() ? nullptr : text.c_str());
}

std::string View::Tooltip() const {
  GtkWidget* w = view_impl_->widget.get();
  gchar* text = w ? gtk_widget_get_tooltip_text(w) : nullptr;
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

Rect View::ScreenFrame() const {
  Rect r = view_impl_->frame;
  GtkWidget* w = view_impl_->widget.get();
  GtkWidget* top = w ? gtk_widget_get_toplevel(w) : nullptr;
  if (!w || !gtk_widget_get_realized(w) || !GTK_IS_WINDOW(top) || !gtk_widget_get_window(top)) return r;
  int x = 0, y = 0, ox = 0, oy = 0;
  if (!gtk_widget_translate_coordinates(w, top, 0, 0, &x, &y)) return r;
  gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
  // The view's offset in its toplevel is added to that window's origin: a window at 100,50 with
  // the view at 10,40 gives 110,90. The size is the allocated one, which can exceed the frame.
  return {ox + x, oy + y, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w)};
}

Rect View::WindowScreenFrame() const {
  GtkWidget* w = view_impl_->widget.get();
  GtkWidget* top = w ? gtk_widget_get_toplevel(w) : nullptr;
  if (!w || !GTK_IS_WINDOW(top) || !gtk_widget_get_window(top)) return ScreenFrame();
  int ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
  return {ox, oy, gtk_widget_get_allocated_width(top), gtk_widget_get_allocated_height(top)};
}

GtkWidget* NativeAccess::WidgetOf(const View& view) { return view.view_impl_->widget.get(); }

void NativeAccess::SetWidget(View& view, GtkWidget* widget) {
  view.view_impl_->widget = GRef<GtkWidget>::Retain(widget);
  g_object_set_data(G_OBJECT(widget), kViewKey, &view);
}

GtkWidget* NativeAccess::TakeWidget(View& view) {
  GtkWidget* w = view.view_impl_->widget.get();
  if (!w) return nullptr;
  // This must run while the view still has its widget, as ShowAlone finds the layout through it.
  view.ShowAlone(false);
  g_object_set_data(G_OBJECT(w), kViewKey, nullptr);
  // The caller receives this reference and has to release it. It is taken before the view drops
  // its own, which might be the last when no container holds the widget.
  g_object_ref(w);
  view.view_impl_->widget = {};
  return w;
}

View* ViewAccess::ViewOf(GtkWidget* widget) {
  return widget ? static_cast<View*>(g_object_get_data(G_OBJECT(widget), kViewKey)) : nullptr;
}

bool ViewAccess::FollowContent(View& view, Size content) {
  View::Impl& v = *view.view_impl_;
  const AnchorSides& a = v.anchors;
  // An unanchored axis keeps its base values, and the result tells whether the frame changed; an
  // unchanged one is not applied again.
  Rect next = v.base;
  Follow(a.left, a.right, v.reference.width, content.width, v.base.x, v.base.width, next.x, next.width);
  Follow(a.top, a.bottom, v.reference.height, content.height, v.base.y, v.base.height, next.y, next.height);
  if (next == v.frame) return false;
  v.frame = next;
  v.Apply();
  return true;
}

namespace view_testing {
namespace {

std::string LabelText(GtkWidget* widget) {
  if (GTK_IS_LABEL(widget)) return gtk_label_get_text(GTK_LABEL(widget));
  std::string text;
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    // Goes depth first and stops at the first label whose text is not empty.
    for (GList* c = children; c && text.empty(); c = c->next) text = LabelText(GTK_WIDGET(c->data));
    g_list_free(children);
  }
  return text;
}

}  // namespace

std::string ShownTooltip() {
  std::string text;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w && text.empty(); w = w->next) {
    GtkWidget* window = GTK_WIDGET(w->data);
    // GTK keeps this window type private, so it can only be recognised by its type name.
    if (gtk_widget_get_mapped(window) && std::string(G_OBJECT_TYPE_NAME(window)) == "GtkTooltipWindow")
      text = LabelText(window);
  }
  g_list_free(windows);
  return text;
}

void TellShown(View& view, std::function<void()> shown) {
  GtkWidget* w = NativeAccess::WidgetOf(view);
  if (!w || !shown) return;
  // The signal connection owns the heap copy of the function and deletes it when the handler is
  // disconnected, at the latest with the widget. Each call adds a further handler.
  g_signal_connect_data(
      w, "map", G_CALLBACK(+[](GtkWidget*, gpointer data) { (*static_cast<std::function<void()>*>(data))(); }),
      new std::function<void()>(std::move(shown)),
      +[](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); }, G_CONNECT_DEFAULT);
}

}  // namespace view_testing

}  // namespace platform

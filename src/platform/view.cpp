#include "platform/view.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/gobject_ref.h"
#include "platform/native.h"
#include "platform/window.h"

namespace platform {

struct View::Impl {
  GRef<GtkWidget> widget;
  Rect frame;
  bool visible = true;
};

View::View() : view_impl_(std::make_unique<Impl>()) {}

View::~View() {
  if (GtkWidget* w = view_impl_->widget.get()) {
    RemoveFromWindow();
    gtk_widget_destroy(w);
  }
}

void View::PlaceIn(Window& window, const Rect& frame) {
  GtkWidget* w = view_impl_->widget.get();
  if (!w) return;
  RemoveFromWindow();
  view_impl_->frame = frame;
  gtk_layout_put(NativeAccess::ContentOf(window), w, frame.x, frame.y);
  gtk_widget_set_size_request(w, std::max(frame.width, 0), std::max(frame.height, 0));
  gtk_widget_set_visible(w, view_impl_->visible);
}

void View::SetFrame(const Rect& frame) {
  view_impl_->frame = frame;
  GtkWidget* w = view_impl_->widget.get();
  if (!w) return;
  if (GtkWidget* parent = gtk_widget_get_parent(w); parent && GTK_IS_LAYOUT(parent))
    gtk_layout_move(GTK_LAYOUT(parent), w, frame.x, frame.y);
  gtk_widget_set_size_request(w, std::max(frame.width, 0), std::max(frame.height, 0));
}

Rect View::Frame() const { return view_impl_->frame; }

void View::RemoveFromWindow() {
  GtkWidget* w = view_impl_->widget.get();
  if (!w) return;
  if (GtkWidget* parent = gtk_widget_get_parent(w)) gtk_container_remove(GTK_CONTAINER(parent), w);
}

bool View::IsPlaced() const {
  GtkWidget* w = view_impl_->widget.get();
  return w && gtk_widget_get_parent(w);
}

void View::SetVisible(bool visible) {
  view_impl_->visible = visible;
  if (GtkWidget* w = view_impl_->widget.get()) gtk_widget_set_visible(w, visible);
}

bool View::IsVisible() const { return view_impl_->visible; }

void View::GrabFocus() {
  if (GtkWidget* w = view_impl_->widget.get()) gtk_widget_grab_focus(w);
}

bool View::HasFocus() const {
  GtkWidget* w = view_impl_->widget.get();
  return w && gtk_widget_has_focus(w);
}

GtkWidget* NativeAccess::WidgetOf(const View& view) { return view.view_impl_->widget.get(); }

void NativeAccess::SetWidget(View& view, GtkWidget* widget) {
  view.view_impl_->widget = GRef<GtkWidget>::Retain(widget);
}

}  // namespace platform

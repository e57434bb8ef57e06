#include "platform/snapshot.h"

#include <gtk/gtk.h>

#include "platform/graphics_native.h"
#include "platform/native.h"

namespace platform {

namespace {

Picture FromPixbuf(GdkPixbuf* pixbuf, int width, int height) {
  Picture picture(width, height);
  cairo_surface_t* surface = PictureAccess::SurfaceOf(picture);
  cairo_t* cr = cairo_create(surface);
  gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  g_object_unref(pixbuf);
  return picture;
}

}  // namespace

Picture SnapshotContent(const Window& window) {
  GtkWidget* content = GTK_WIDGET(NativeAccess::ContentOf(window));
  GtkWidget* top = gtk_widget_get_toplevel(content);
  if (!gtk_widget_get_mapped(content) || !GTK_IS_WINDOW(top)) return {};
  GdkWindow* gdk = gtk_widget_get_window(top);
  int x = 0, y = 0;
  if (!gdk || !gtk_widget_translate_coordinates(content, top, 0, 0, &x, &y)) return {};
  int width = gtk_widget_get_allocated_width(content), height = gtk_widget_get_allocated_height(content);
  if (width < 1 || height < 1) return {};
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk, x, y, width, height);
  if (!pixbuf) return {};
  return FromPixbuf(pixbuf, width, height);
}

Picture SnapshotScreen(const Rect& area) {
  GdkWindow* root = gdk_get_default_root_window();
  if (!root || area.width < 1 || area.height < 1) return {};
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, area.x, area.y, area.width, area.height);
  if (!pixbuf) return {};
  return FromPixbuf(pixbuf, gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
}

}  // namespace platform

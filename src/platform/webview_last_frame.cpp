#include "platform/webview_last_frame.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <webkit2/webkit2.h>

#include "platform/guard.h"
#include "platform/timeline.h"

namespace platform {

WebViewLastFrame::WebViewLastFrame(GtkWidget* view) : view_(view) {
  // "draw" runs its handlers before the view's own painting, and those connected after, after it.
  handlers_[0] = g_signal_connect(view, "draw", G_CALLBACK(OnDraw), this);
  handlers_[1] = g_signal_connect_after(view, "draw", G_CALLBACK(OnDrawn), this);
  handlers_[2] = g_signal_connect(view, "unmap", G_CALLBACK(OnUnmap), this);
}

WebViewLastFrame::~WebViewLastFrame() {
  for (gulong id : handlers_)
    if (id) g_signal_handler_disconnect(view_, id);
  Drop();
  DropCover();
}

void WebViewLastFrame::Cover(cairo_surface_t* picture) {
  DropCover();
  cover_ = picture;
  if (gtk_widget_get_mapped(view_)) gtk_widget_queue_draw(view_);
}

void WebViewLastFrame::DropCover() {
  if (cover_) cairo_surface_destroy(cover_);
  cover_ = nullptr;
}

bool WebViewLastFrame::KeepCover(int width, int height) {
  if (!cover_) return false;
  // Between two windows, before its place in the new one: no size of its own yet.
  if (width <= 1 && height <= 1) return false;
  // Taken at the view's size in the page's pixels: on a screen of another scale, or once the view
  // changed size, it would show the page as it is not.
  const int scale = gtk_widget_get_scale_factor(view_);
  if (cairo_image_surface_get_width(cover_) != width * scale ||
      cairo_image_surface_get_height(cover_) != height * scale) {
    DropCover();
    return false;
  }
  return true;
}

void WebViewLastFrame::Keep(int width, int height) {
  // A view just shown shows nothing yet: the toolkit draws it once it has its place.
  if (!gtk_widget_get_mapped(view_) || !drawn_) return;
  GtkAllocation now;
  gtk_widget_get_allocation(view_, &now);
  if ((now.width == width && now.height == height) || now.width < 1 || now.height < 1) return;
  // A tab's view parked outside its window is seen by no one.
  GtkWidget* top = gtk_widget_get_toplevel(view_);
  int x = 0, y = 0;
  if (!gtk_widget_translate_coordinates(view_, top, 0, 0, &x, &y)) return;
  if (x + now.width <= 0 || y + now.height <= 0 || x >= gtk_widget_get_allocated_width(top) ||
      y >= gtk_widget_get_allocated_height(top))
    return;
  const int scale = gtk_widget_get_scale_factor(view_);
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, now.width * scale, now.height * scale);
  cairo_surface_set_device_scale(picture, scale, scale);
  cairo_t* cr = cairo_create(picture);
  // What the screen shows of the view, a picture kept from an earlier change under it.
  gtk_widget_draw(view_, cr);
  cairo_destroy(cr);
  Hold(picture, now.width, now.height);
}

void WebViewLastFrame::KeepHiddenFrame(int width, int height) {
  const int fw = std::exchange(hidden_width_, 0), fh = std::exchange(hidden_height_, 0);
  if (picture_ || fw < 1 || fh < 1 || (fw == width && fh == height)) return;
  // Drawn within a clip of the frame's own size, the page paints that frame whole, from the top.
  Hold(DrawColumns(0, fw, fh), fw, fh);
}

void WebViewLastFrame::Hold(cairo_surface_t* picture, int width, int height) {
  Drop();
  picture_ = picture;
  width_ = width;
  height_ = height;
  TakeEdgeColour();
}

// The commonest colour of the picture's last row and last column: the page's background there, most often.
void WebViewLastFrame::TakeEdgeColour() {
  cairo_surface_flush(picture_);
  const unsigned char* data = cairo_image_surface_get_data(picture_);
  const int w = cairo_image_surface_get_width(picture_), h = cairo_image_surface_get_height(picture_);
  const int stride = cairo_image_surface_get_stride(picture_);
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
  };
  std::vector<std::uint32_t> edge;
  edge.reserve(static_cast<std::size_t>(w + h));
  for (int x = 0; x < w; ++x) edge.push_back(pixel(x, h - 1));
  for (int y = 0; y < h; ++y) edge.push_back(pixel(w - 1, y));
  std::sort(edge.begin(), edge.end());
  std::uint32_t commonest = edge.front();
  std::size_t best = 0;
  for (std::size_t i = 0, run = 0; i < edge.size(); ++i) {
    run = i > 0 && edge[i] == edge[i - 1] ? run + 1 : 1;
    if (run > best) best = run, commonest = edge[i];
  }
  // Premultiplied: the colour is the channels over the opacity.
  const double alpha = (commonest >> 24) / 255.0;
  for (int i = 0; i < 3; ++i)
    edge_[i] = alpha > 0 ? ((commonest >> (16 - 8 * i)) & 0xFF) / 255.0 / alpha : 0;
  edge_[3] = alpha;
}

gboolean WebViewLastFrame::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* self = static_cast<WebViewLastFrame*>(data);
  self->drawn_ = true;
  bool painted = false;
  Guard("web view last frame", [&] {
    const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
    self->KeepHiddenFrame(width, height);
    if (self->KeepCover(width, height)) {
      const int scale = gtk_widget_get_scale_factor(widget);
      cairo_save(cr);
      cairo_scale(cr, 1.0 / scale, 1.0 / scale);
      cairo_set_source_surface(cr, self->cover_, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    if (self->picture_) self->PaintUnder(cr, width, height);
    painted = self->PaintFullHeight(cr, width, height) ||
              ((self->picture_ || self->cover_) && self->PaintOver(cr));
  });
  // Painted already: the view's own painting would only cover it in the wrong place, or wipe what
  // lies under the page.
  return painted ? TRUE : FALSE;
}

bool WebViewLastFrame::PaintFullHeight(cairo_t* cr, int width, int height) {
  GdkRectangle clip;
  if (!gdk_cairo_get_clip_rectangle(cr, &clip)) return false;
  if (clip.y <= 0 && clip.y + clip.height >= height) return false;
  const int x = std::max(0, clip.x), w = std::min(width, clip.x + clip.width) - x;
  if (w <= 0 || height <= 0) return false;
  cairo_surface_t* columns = DrawColumns(x, w, height);
  cairo_save(cr);
  cairo_set_source_surface(cr, columns, x, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(columns);
  return true;
}

bool WebViewLastFrame::PaintOver(cairo_t* cr) {
  if (!PaintsOverWholeClip()) return false;
  cairo_push_group(cr);
  if (auto draw = GTK_WIDGET_GET_CLASS(view_)->draw) draw(view_, cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // The drawing ends here, before the handlers connected after it.
  CheckSoon();
  return true;
}

bool WebViewLastFrame::PaintsOverWholeClip() const {
  static const bool forced = [] {
    const char* off = std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE");
    return off && *off && std::strcmp(off, "0") != 0;
  }();
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view_));
  return forced ||
         webkit_settings_get_hardware_acceleration_policy(settings) == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

cairo_surface_t* WebViewLastFrame::DrawColumns(int x, int width, int height) {
  const int scale = gtk_widget_get_scale_factor(view_);
  cairo_surface_t* columns = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale);
  cairo_surface_set_device_scale(columns, scale, scale);
  cairo_t* cr = cairo_create(columns);
  cairo_translate(cr, -x, 0);
  // The view's own painting, without the handlers of its drawing, within the surface's clip (drawing
  // the widget would clip it to the view's size, and is refused while the view waits for its place).
  if (auto draw = GTK_WIDGET_GET_CLASS(view_)->draw) draw(view_, cr);
  cairo_destroy(cr);
  cairo_surface_flush(columns);
  return columns;
}

// The old frame lies at one edge of the view or the other: only the bands along the edges, as deep
// as the change of size, can be left bare (painting the whole view under the page would cost the
// display a frame's drawing again).
void WebViewLastFrame::PaintUnder(cairo_t* cr, int width, int height) {
  const int pw = width_, ph = height_;
  const int dw = std::min(width, std::abs(width - pw)), dh = std::min(height, std::abs(height - ph));
  auto band = [&](int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, pw, ph);
    cairo_clip(cr);
    cairo_set_source_surface(cr, picture_, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Past the picture, the colour along its edge (drawing its last row out streaks the text cut there).
    if (width > pw || height > ph) {
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_rectangle(cr, 0, 0, width, height);
      cairo_rectangle(cr, 0, 0, pw, ph);
      cairo_set_source_rgba(cr, edge_[0], edge_[1], edge_[2], edge_[3]);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  };
  band(0, 0, width, dh);
  band(0, height - dh, width, dh);
  band(0, 0, dw, height);
  band(width - dw, 0, dw, height);
}

gboolean WebViewLastFrame::OnDrawn(GtkWidget*, cairo_t*, gpointer data) {
  static_cast<WebViewLastFrame*>(data)->CheckSoon();
  return FALSE;
}

bool WebViewLastFrame::PageShownOnce() {
  if (!std::exchange(page_watched_, true)) CheckSoon();
  return page_shown_;
}

void WebViewLastFrame::CheckSoon() {
  if ((!picture_ && !cover_ && (!page_watched_ || page_shown_)) || check_) return;
  // Looked at once the frame is on the screen, out of the toolkit's drawing.
  check_ = g_idle_add(
      +[](gpointer data) -> gboolean {
        auto* self = static_cast<WebViewLastFrame*>(data);
        self->check_ = 0;
        Guard("web view last frame check", [self] {
          if (!gtk_widget_get_mapped(self->view_)) {
            self->Drop();
          } else if (self->PageCoversView()) {
            self->Drop();
            self->DropCover();
            if (self->page_watched_ && !std::exchange(self->page_shown_, true)) timeline::NoteOnce("start: page drawn");
          }
        });
        return G_SOURCE_REMOVE;
      },
      this);
}

void WebViewLastFrame::OnUnmap(GtkWidget* widget, gpointer data) {
  Guard("web view last frame unmap", [widget, data] {
    auto* self = static_cast<WebViewLastFrame*>(data);
    // The page draws nothing while the view is hidden: its last frame is the one shown now.
    if (std::exchange(self->drawn_, false)) {
      self->hidden_width_ = self->picture_ ? self->width_ : gtk_widget_get_allocated_width(widget);
      self->hidden_height_ = self->picture_ ? self->height_ : gtk_widget_get_allocated_height(widget);
    }
    self->Drop();
  });
}

bool WebViewLastFrame::PageCoversView() {
  GtkAllocation now;
  gtk_widget_get_allocation(view_, &now);
  if (now.width < 1 || now.height < 1) return true;
  // The view's right-hand column, top to bottom, as the page alone paints it: a frame narrower or
  // of another height than the view leaves some of it bare.
  const int scale = gtk_widget_get_scale_factor(view_);
  cairo_surface_t* column = DrawColumns(now.width - 1, 1, now.height);
  const unsigned char* data = cairo_image_surface_get_data(column);
  const int stride = cairo_image_surface_get_stride(column);
  bool covered = data != nullptr;
  for (int row = 0; covered && row < cairo_image_surface_get_height(column); ++row)
    for (int x = 0; covered && x < scale; ++x)
      covered = (reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride)[x] >> 24) != 0;
  cairo_surface_destroy(column);
  return covered;
}

void WebViewLastFrame::Drop() {
  if (check_) g_source_remove(check_);
  check_ = 0;
  if (picture_) cairo_surface_destroy(picture_);
  picture_ = nullptr;
}

}  // namespace platform

/*
 * Keeps an image in a cairo surface behind a shared pointer, where null stands for the empty
 * picture. Paint draws into the surface that copies share, while Mapped and Scaled fill a new one.
 * Decoding and JPEG encoding go through GdkPixbuf, PNG encoding through cairo. Pixels are stored
 * premultiplied, so PixelAt divides the alpha out of the colours and Mapped multiplies it back in.
 */
#include "platform/picture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>

#include <string>

#include "platform/graphics_native.h"

namespace platform {

// Owns one reference to the surface, given back when the last Picture that shares this Impl goes.
struct Picture::Impl {
  cairo_surface_t* surface = nullptr;
  ~Impl() {
    if (surface) cairo_surface_destroy(surface);
  }
};

Picture::Picture() = default;

Picture::Picture(int width, int height) {
  if (width < 1 || height < 1) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // cairo reports a failure, such as a size too large, through a surface in an error state and not
  // through null. The picture then stays empty.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return;
  }
  impl_ = std::make_shared<Impl>();
  impl_->surface = s;
}

Picture::~Picture() = default;
Picture::Picture(const Picture&) = default;
Picture& Picture::operator=(const Picture&) = default;
Picture::Picture(Picture&&) noexcept = default;
Picture& Picture::operator=(Picture&&) noexcept = default;

std::optional<Picture> Picture::Decode(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  bool ok =
      gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
  // Close stands before && so that it runs even after a failed write: a loader must be closed
  // before its last reference goes. A file cut short may fail only here.
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  std::optional<Picture> result;
  if (pixbuf) {
    Picture picture(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
    if (!picture.IsEmpty()) {
      cairo_t* cr = cairo_create(picture.impl_->surface);
      // Painting turns the pixbuf's separate alpha into cairo's premultiplied form. The pixbuf
      // belongs to the loader, which is therefore released only after this.
      gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_flush(picture.impl_->surface);
      result = std::move(picture);
    }
  }
  g_object_unref(loader);
  return result;
}

std::optional<std::pair<int, int>> Picture::SizeOfFile(const std::string& path) {
  int width = 0;
  int height = 0;
  if (!gdk_pixbuf_get_file_info(path.c_str(), &width, &height) || width < 1 || height < 1) return std::nullopt;
  return std::make_pair(width, height);
}

int Picture::Width() const { return impl_ ? cairo_image_surface_get_width(impl_->surface) : 0; }
int Picture::Height() const { return impl_ ? cairo_image_surface_get_height(impl_->surface) : 0; }
bool Picture::IsEmpty() const { return !impl_; }

Color Picture::PixelAt(int x, int y) const {
  if (!impl_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return Color::RGB(0, 0, 0, 255);
  cairo_surface_flush(impl_->surface);
  // Rows may be padded, so the step from one to the next is the stride and not four times the
  // width.
  const unsigned char* row =
      cairo_image_surface_get_data(impl_->surface) + y * cairo_image_surface_get_stride(impl_->surface);
  std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];  // premultiplied ARGB, native order
  int a = static_cast<int>(p >> 24);
  // Without alpha there is no colour to recover, and the division below would be by zero.
  if (a == 0) return Color::RGB(0, 0, 0, 255);
  // Divides the alpha out, rounding to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128
  // = 128.
  auto un = [a](std::uint32_t c) { return static_cast<int>((c * 255 + a / 2) / a); };
  // Color takes transparency, the reverse of alpha: an opaque pixel with alpha 255 passes 0.
  return Color::RGB(un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), 255 - a);
}

Picture Picture::Mapped(const std::function<Color(Color)>& map) const {
  if (!impl_) return {};
  Picture out(Width(), Height());
  if (out.IsEmpty()) return out;
  unsigned char* data = cairo_image_surface_get_data(out.impl_->surface);
  const int stride = cairo_image_surface_get_stride(out.impl_->surface);
  for (int y = 0; y < Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < Width(); ++x) {
      const Color c = map(PixelAt(x, y));
      const std::uint32_t a = static_cast<std::uint32_t>(c.Opacity());
      // The inverse of the step in PixelAt: 128 at alpha 128 gives 16511 / 255 = 64. A value up to
      // 255 never comes out above the alpha, as premultiplied pixels require.
      auto pre = [a](int v) { return (static_cast<std::uint32_t>(v) * a + 127) / 255; };
      row[x] = (a << 24) | (pre(c.Red()) << 16) | (pre(c.Green()) << 8) | pre(c.Blue());
    }
  }
  // The pixels were written behind cairo's back; this tells it to drop whatever it has cached of
  // them.
  cairo_surface_mark_dirty(out.impl_->surface);
  return out;
}

void Picture::Paint(const std::function<void(Graphics&)>& draw) {
  if (!impl_) return;
  cairo_t* cr = cairo_create(impl_->surface);
  // The destructor cleans up even when draw throws, and flushes only after the context is gone.
  struct Done {
    cairo_t* cr;
    cairo_surface_t* s;
    ~Done() {
      cairo_destroy(cr);
      cairo_surface_flush(s);
    }
  } done{cr, impl_->surface};
  GraphicsAccess::Paint(cr, Width(), Height(), draw);
}

std::string Picture::EncodePNG() const {
  std::string out;
  if (!impl_) return out;
  cairo_surface_write_to_png_stream(
      impl_->surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

std::string Picture::EncodeJPEG(int quality) const {
  std::string out;
  if (!impl_) return out;
  cairo_surface_flush(impl_->surface);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(impl_->surface, 0, 0, Width(), Height());
  if (!pixbuf) return out;
  // JPEG holds no transparency: the picture is laid on white first.
  GdkPixbuf* opaque =
      gdk_pixbuf_composite_color_simple(pixbuf, Width(), Height(), GDK_INTERP_NEAREST, 255, 256, 0xFFFFFF, 0xFFFFFF);
  g_object_unref(pixbuf);
  if (!opaque) return out;
  gchar* buffer = nullptr;
  gsize size = 0;
  // The JPEG writer takes its quality as text and refuses values outside 0 to 100, so 120 is
  // passed as "100".
  const std::string q = std::to_string(quality < 0 ? 0 : quality > 100 ? 100 : quality);
  if (gdk_pixbuf_save_to_buffer(opaque, &buffer, &size, "jpeg", nullptr, "quality", q.c_str(), nullptr))
    out.assign(buffer, size);
  g_free(buffer);
  g_object_unref(opaque);
  return out;
}

Picture Picture::Scaled(int width, int height) const {
  if (!impl_ || width < 1 || height < 1) return {};
  Picture scaled(width, height);
  if (scaled.IsEmpty()) return scaled;
  cairo_surface_flush(impl_->surface);
  cairo_t* cr = cairo_create(scaled.impl_->surface);
  // Each axis has its own factor, so the proportions may change: 100 x 100 to 50 x 25 scales by
  // 0.5 and 0.25. The scale has to come before the source, which is tied to the coordinates in
  // force when it is set.
  cairo_scale(cr, static_cast<double>(width) / Width(), static_cast<double>(height) / Height());
  cairo_set_source_surface(cr, impl_->surface, 0, 0);
  // The filter belongs to the source pattern, so it can be set only once the source is in place.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(scaled.impl_->surface);
  return scaled;
}

// The surface is lent without a new reference: it lasts only while some Picture shares it.
cairo_surface_t* PictureAccess::SurfaceOf(const Picture& picture) {
  return picture.impl_ ? picture.impl_->surface : nullptr;
}

Picture PictureAccess::FromSurface(cairo_surface_t* surface) {
  Picture p;
  if (!surface) return p;
  p.impl_ = std::make_shared<Picture::Impl>();
  // Takes a reference of its own, so the caller keeps and releases theirs. The pixels are not
  // copied: later drawing on the surface shows in the picture.
  p.impl_->surface = cairo_surface_reference(surface);
  return p;
}

}  // namespace platform

#include "platform/picture_pixels.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "platform/graphics.h"
#include "platform/graphics_native.h"

namespace platform {
namespace {

constexpr unsigned char kPngSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct Reader {
  std::string_view bytes;
  std::size_t at = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<Reader*>(closure);
  if (reader->bytes.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->at, length);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<Picture> PictureFromRGBA(int width, int height, std::string_view rgba) {
  if (width < 1 || height < 1) return std::nullopt;
  if (rgba.size() / 4 / static_cast<std::size_t>(width) < static_cast<std::size_t>(height)) return std::nullopt;
  Picture picture(width, height);
  cairo_surface_t* surface = PictureAccess::SurfaceOf(picture);
  if (!surface) return std::nullopt;
  cairo_surface_flush(surface);
  unsigned char* base = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const auto* in = reinterpret_cast<const unsigned char*>(rgba.data());
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < width; ++x, in += 4) {
      std::uint32_t a = in[3];
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };  // cairo keeps premultiplied colour
      row[x] = (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  return picture;
}

std::optional<Picture> DecodePNG(std::string_view bytes, int max_side) {
  // Signature, then the header chunk: its length (13), "IHDR", width, height.
  if (bytes.size() < 33 || std::memcmp(bytes.data(), kPngSignature, 8) != 0) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (BigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
  std::uint32_t width = BigEndian32(p + 16), height = BigEndian32(p + 20);
  if (width < 1 || height < 1 || width > static_cast<std::uint32_t>(max_side) ||
      height > static_cast<std::uint32_t>(max_side))
    return std::nullopt;
  Reader reader{bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  std::optional<Picture> result;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(surface) == static_cast<int>(width) &&
      cairo_image_surface_get_height(surface) == static_cast<int>(height)) {
    // Always hand out ARGB32, whatever form the PNG loaded into.
    Picture picture(static_cast<int>(width), static_cast<int>(height));
    if (cairo_surface_t* target = PictureAccess::SurfaceOf(picture)) {
      cairo_t* cr = cairo_create(target);
      cairo_set_source_surface(cr, surface, 0, 0);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_flush(target);
      result = std::move(picture);
    }
  }
  cairo_surface_destroy(surface);
  return result;
}

Picture Stretched(const Picture& picture, int width, int height) {
  Picture out(width, height);
  if (out.IsEmpty() || picture.IsEmpty()) return out;
  out.Paint([&](Graphics& g) { g.DrawPicture(picture, 0, 0, width, height); });
  return out;
}

}  // namespace platform

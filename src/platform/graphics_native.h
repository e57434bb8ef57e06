#pragma once
// Platform-internal: makes a Graphics over a cairo context. Only
// src/platform/*.cpp include this header.

#include <cairo.h>

#include <functional>

#include "platform/graphics.h"
#include "platform/picture.h"

namespace platform {

struct GraphicsAccess {
  // Runs draw with a Graphics over cr for a surface of this size; cr's own
  // state is the same afterwards.
  static void Paint(cairo_t* cr, double width, double height, const std::function<void(Graphics&)>& draw);
};

struct PictureAccess {
  // The picture's image surface (ARGB32), null for an empty picture.
  static cairo_surface_t* SurfaceOf(const Picture& picture);
  // A picture holding the surface (a reference of its own is taken).
  static Picture FromSurface(cairo_surface_t* surface);
};

}  // namespace platform

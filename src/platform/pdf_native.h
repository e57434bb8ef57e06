#pragma once
// Platform-internal: draws a PDF's page on a cairo context. Only
// src/platform/*.cpp include this header.

#include <cairo.h>

#include "platform/pdf_document.h"

namespace platform {

struct PdfAccess {
  // Draws the page at its own size in points onto cr, as the context's
  // transformation places it.
  static void DrawPage(const PdfDocument& document, int index, cairo_t* cr);
};

}  // namespace platform

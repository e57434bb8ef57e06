/*
 * Writes a picture as a one-page PDF through cairo and reads PDFs back through Poppler, whose
 * functions are looked up in its shared library at run time. Open does the lookup, loads the
 * document and keeps both in Impl, so the other methods call Poppler without checking for it
 * again. Pages are fetched through PageOf, which answers an index outside the document with an
 * empty reference; the caller then returns zero or an empty result, or draws nothing. A moved-from
 * PdfDocument has no Impl and may only be assigned to or destroyed.
 */
#include "platform/pdf_document.h"

#include <cairo-pdf.h>
#include <glib.h>
#include <poppler.h>

#include "platform/gobject_ref.h"
#include "platform/graphics_native.h"
#include "platform/pdf_native.h"
#include "platform/shared_library.h"

namespace platform {

std::string EncodePdfPage(const Picture& picture) {
  cairo_surface_t* image = PictureAccess::SurfaceOf(picture);
  if (!image) return {};
  std::string bytes;
  // A PDF surface is measured in points, so a picture of 200 x 100 pixels gives a page of 200 x
  // 100 points. cairo writes into bytes piece by piece until the surface is finished, so bytes
  // must live that long.
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes, picture.Width(), picture.Height());
  cairo_t* cr = cairo_create(pdf);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF, so errors up to the last byte show only in the status
  // read after it.
  cairo_surface_finish(pdf);
  const bool finished = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(pdf);
  return ok && finished ? bytes : std::string();
}

namespace {

// Poppler (and the NSS it pulls in) loads only once a PDF is read.
struct Poppler {
  // decltype takes the type from Poppler's header without using the function, so the program needs
  // no link to the library.
  decltype(&poppler_document_new_from_gfile) document_new_from_gfile;
  decltype(&poppler_document_get_n_pages) document_get_n_pages;
  decltype(&poppler_document_get_page) document_get_page;
  decltype(&poppler_page_get_size) page_get_size;
  decltype(&poppler_page_get_text) page_get_text;
  decltype(&poppler_page_render_for_printing) page_render_for_printing;
};

const Poppler* PopplerFunctions() {
  return LoadFunctions<Poppler>("libpoppler-glib.so.8", [](const SharedLibrary& library, Poppler& f) {
    return library.Find("poppler_document_new_from_gfile", f.document_new_from_gfile) &&
           library.Find("poppler_document_get_n_pages", f.document_get_n_pages) &&
           library.Find("poppler_document_get_page", f.document_get_page) &&
           library.Find("poppler_page_get_size", f.page_get_size) &&
           library.Find("poppler_page_get_text", f.page_get_text) &&
           library.Find("poppler_page_render_for_printing", f.page_render_for_printing);
  });
}

}  // namespace

struct PdfDocument::Impl {
  const Poppler* poppler = nullptr;
  GRef<PopplerDocument> document;
};

PdfDocument::PdfDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header, since deleting Impl needs its full definition.
PdfDocument::~PdfDocument() = default;
PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;

std::optional<PdfDocument> PdfDocument::Open(const std::string& path) {
  const Poppler* poppler = PopplerFunctions();
  if (!poppler) return std::nullopt;
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  PopplerDocument* document = poppler->document_new_from_gfile(file, nullptr, nullptr, &error);
  g_object_unref(file);
  // The error is dropped unread: whether there is a document decides the answer.
  if (error) g_error_free(error);
  if (!document) return std::nullopt;
  auto impl = std::make_unique<Impl>();
  impl->poppler = poppler;
  impl->document = GRef<PopplerDocument>::Adopt(document);
  return PdfDocument(std::move(impl));
}

namespace {

// Poppler hands the page over with a reference that the caller owns, hence Adopt. In a document of
// 3 pages, 0 to 2 pass, while -1 and 3 give the empty reference.
GRef<PopplerPage> PageOf(const Poppler& poppler, PopplerDocument* document, int index) {
  if (index < 0 || index >= poppler.document_get_n_pages(document)) return {};
  return GRef<PopplerPage>::Adopt(poppler.document_get_page(document, index));
}

}  // namespace

int PdfDocument::PageCount() const { return impl_->poppler->document_get_n_pages(impl_->document.get()); }

double PdfDocument::PageWidth(int index) const {
  double width = 0, height = 0;
  if (auto page = PageOf(*impl_->poppler, impl_->document.get(), index))
    impl_->poppler->page_get_size(page.get(), &width, &height);
  return width;
}

double PdfDocument::PageHeight(int index) const {
  double width = 0, height = 0;
  if (auto page = PageOf(*impl_->poppler, impl_->document.get(), index))
    impl_->poppler->page_get_size(page.get(), &width, &height);
  return height;
}

std::string PdfDocument::PageText(int index) const {
  auto page = PageOf(*impl_->poppler, impl_->document.get(), index);
  if (!page) return {};
  char* text = impl_->poppler->page_get_text(page.get());
  std::string result = text ? text : "";
  // The text is the caller's to free; g_free accepts null too.
  g_free(text);
  return result;
}

Picture PdfDocument::RenderPage(int index, double scale) const {
  auto page = PageOf(*impl_->poppler, impl_->document.get(), index);
  // Written as a negation so that a NaN scale is refused along with zero and negative ones.
  if (!page || !(scale > 0)) return Picture();
  double width = 0, height = 0;
  impl_->poppler->page_get_size(page.get(), &width, &height);
  // Rounds to the nearest pixel: 595 x 842 points at scale 1.5 are 892.5 x 1263, which gives 893 x
  // 1263.
  Picture picture(static_cast<int>(width * scale + 0.5), static_cast<int>(height * scale + 0.5));
  cairo_surface_t* surface = PictureAccess::SurfaceOf(picture);
  if (!surface) return picture;
  cairo_t* cr = cairo_create(surface);
  // A new picture is transparent, and Poppler draws only the page's own marks, so the white paper
  // is painted first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  impl_->poppler->page_render_for_printing(page.get(), cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return picture;
}

// Neither paints a background nor sets a scale: both are up to the caller, unlike in RenderPage.
void PdfAccess::DrawPage(const PdfDocument& document, int index, cairo_t* cr) {
  const Poppler& poppler = *document.impl_->poppler;
  if (auto page = PageOf(poppler, document.impl_->document.get(), index))
    poppler.page_render_for_printing(page.get(), cr);
}

}  // namespace platform

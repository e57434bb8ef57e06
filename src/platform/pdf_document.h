#pragma once
// PDF files read and written: a picture as a one-page PDF of its own size,
// and a PDF's pages read back (count, size, text, drawn as a picture).

#include <memory>
#include <optional>
#include <string>

#include "platform/picture.h"

namespace platform {

// The picture as a PDF of one page, one point per pixel; empty for an empty
// picture or when writing fails.
std::string EncodePdfPage(const Picture& picture);

class PdfDocument {
 public:
  // Nothing when the file is missing or no PDF that the reader understands.
  static std::optional<PdfDocument> Open(const std::string& path);
  ~PdfDocument();
  PdfDocument(PdfDocument&&) noexcept;
  PdfDocument& operator=(PdfDocument&&) noexcept;

  int PageCount() const;
  // Width and height of a page in points; 0 x 0 outside the document.
  double PageWidth(int index) const;
  double PageHeight(int index) const;
  // The text of a page, as the reader finds it in reading order.
  std::string PageText(int index) const;
  // A page drawn on white at scale pixels per point.
  Picture RenderPage(int index, double scale) const;

 private:
  struct Impl;
  explicit PdfDocument(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  friend struct PdfAccess;
};

}  // namespace platform

#pragma once
// A small RGBA image in memory: site icons, drawn icons, snapshots. Copies
// share their pixels; painting into one shows in all of them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/color.h"

namespace platform {

class Graphics;

class Picture {
 public:
  // An empty picture (0 x 0) that draws nothing.
  Picture();
  // A transparent picture of this size (sizes below 1 give an empty picture).
  Picture(int width, int height);
  ~Picture();
  Picture(const Picture&);
  Picture& operator=(const Picture&);
  Picture(Picture&&) noexcept;
  Picture& operator=(Picture&&) noexcept;

  // Decodes an image file held in memory: PNG, JPEG, ICO, GIF and whatever
  // else the system's image loaders read. Nothing for bytes that are no image.
  static std::optional<Picture> Decode(std::string_view bytes);
  // The width and height of the image file at path, read from its header
  // without decoding it; nothing when no loader knows the file.
  static std::optional<std::pair<int, int>> SizeOfFile(const std::string& path);

  int Width() const;
  int Height() const;
  bool IsEmpty() const;

  // The colour of one pixel (transparency included); fully transparent
  // outside the picture.
  Color PixelAt(int x, int y) const;

  // A copy with every pixel passed through map (transparency included).
  Picture Mapped(const std::function<Color(Color)>& map) const;

  // Paints into the picture.
  void Paint(const std::function<void(Graphics&)>& draw);

  // The picture as PNG bytes; empty for an empty picture.
  std::string EncodePNG() const;
  // The picture as JPEG bytes at a quality from 0 to 100 (transparency is
  // dropped); empty for an empty picture or when encoding fails.
  std::string EncodeJPEG(int quality) const;
  // A copy drawn at another size, smoothly filtered; empty for an empty
  // picture or a size below 1.
  Picture Scaled(int width, int height) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
  friend struct PictureAccess;
};

}  // namespace platform

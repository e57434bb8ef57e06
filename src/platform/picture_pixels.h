#pragma once
// Pictures made from pixels the program decoded itself, PNG decoding with a
// bound on the picture's size, and stretched copies.

#include <optional>
#include <string_view>

#include "platform/picture.h"

namespace platform {

// A picture from straight (not premultiplied) RGBA bytes, row by row from the
// top, 4 bytes a pixel. Nothing when the sizes are below 1 or the bytes are
// fewer than width x height x 4.
std::optional<Picture> PictureFromRGBA(int width, int height, std::string_view rgba);

// Decodes PNG bytes only. The size in the image header is checked before any
// pixel is decoded: nothing for a picture wider or taller than max_side.
std::optional<Picture> DecodePNG(std::string_view bytes, int max_side);

// A new transparent picture of this size with the whole picture drawn
// stretched into it (proportions not kept); empty for sizes below 1.
Picture Stretched(const Picture& picture, int width, int height);

}  // namespace platform

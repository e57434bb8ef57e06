#pragma once
// Builders of small image files for the site icon tests: PNG pictures,
// icon bitmaps (as an ICO file holds them) and ICO files.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/color.h"
#include "platform/graphics.h"
#include "platform/picture.h"

namespace icontest {

inline std::string Le16(std::uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// PNG bytes of a picture filled with one colour.
inline std::string Png(int width, int height, platform::Color color) {
  platform::Picture p(width, height);
  p.Paint([&](platform::Graphics& g) {
    g.SetColor(color);
    g.FillRect(0, 0, width, height);
  });
  return p.EncodePNG();
}

struct Px {
  int r = 0, g = 0, b = 0, a = 255;
};

// An icon's bitmap: a 40-byte information header whose height counts colour
// rows and mask rows together, the palette, the colour rows and the mask
// rows, bottom row first. For 8 bits a pixel, colour(x, y).r is the palette index.
inline std::string IconBitmap(int width, int height, int bits, const std::function<Px(int, int)>& colour,
                              const std::function<bool(int, int)>& masked,
                              const std::vector<std::uint32_t>& palette = {}) {
  std::string out = Le32(40) + Le32(width) + Le32(2 * height) + Le16(1) + Le16(bits) + Le32(0) + Le32(0) +
                    Le32(0) + Le32(0) + Le32(static_cast<std::uint32_t>(palette.size())) + Le32(0);
  for (std::uint32_t c : palette) out += Le32(c);
  int stride = ((width * bits + 31) / 32) * 4;
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      Px p = colour(x, y);
      if (bits == 8) {
        row += static_cast<char>(p.r);
        continue;
      }
      row += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r)};
      if (bits == 32) row += static_cast<char>(p.a);
    }
    row.resize(stride, '\0');
    out += row;
  }
  int mask_stride = ((width + 31) / 32) * 4;
  for (int y = height - 1; y >= 0; --y) {
    std::string row(mask_stride, '\0');
    for (int x = 0; x < width; ++x)
      if (masked(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    out += row;
  }
  return out;
}

// An ICO file of images given as (width byte, data).
inline std::string Ico(const std::vector<std::pair<int, std::string>>& images) {
  std::string head = Le16(0) + Le16(1) + Le16(static_cast<std::uint32_t>(images.size()));
  std::string data;
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const auto& [width, bytes] : images) {
    head += {static_cast<char>(width), static_cast<char>(width), 0, 0};
    head += Le16(1) + Le16(32) + Le32(static_cast<std::uint32_t>(bytes.size())) + Le32(offset);
    offset += static_cast<std::uint32_t>(bytes.size());
    data += bytes;
  }
  return head + data;
}

}  // namespace icontest

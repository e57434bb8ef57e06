#pragma once
// QR codes of texts: the module grid of the QR card's image.

#include <optional>
#include <string>
#include <vector>

namespace QRCode {

// A square grid of modules; dark is row-major, size x size.
struct Matrix {
  int size = 0;
  std::vector<bool> dark;
  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < size && y < size && dark[static_cast<std::size_t>(y) * size + x];
  }
};

// The QR code of the text's UTF-8 bytes in byte mode, at error correction
// level M, at the smallest version that holds them. Nothing for an empty text
// or one too long for any version.
std::optional<Matrix> Encode(const std::string& text);

}  // namespace QRCode

#pragma once
// QR codes made by libqrencode, loaded when the first code is drawn.

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct QRModules {
  int size = 0;
  std::vector<bool> dark;  // row-major, size x size
};

// The code of bytes in byte mode at error correction level M, at the smallest
// version that holds them. Nothing for an empty text, one too long for any
// version, or when the library is missing.
std::optional<QRModules> EncodeQR(const std::string& bytes);

}  // namespace platform

#include "devtools/qr_code.h"

#include "platform/qr_encoder.h"

namespace QRCode {

std::optional<Matrix> Encode(const std::string& text) {
  std::optional<platform::QRModules> code = platform::EncodeQR(text);
  if (!code) return std::nullopt;
  return Matrix{code->size, std::move(code->dark)};
}

}  // namespace QRCode

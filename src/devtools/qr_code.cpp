#include "devtools/qr_code.h"

#include <qrencode.h>

namespace QRCode {

std::optional<Matrix> Encode(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // Byte mode keeps the UTF-8 bytes as they are (and would take a NUL too).
  QRcode* code = QRcode_encodeData(static_cast<int>(text.size()),
                                   reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M);
  if (!code) return std::nullopt;
  Matrix m;
  m.size = code->width;
  m.dark.resize(static_cast<std::size_t>(m.size) * m.size);
  for (std::size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = (code->data[i] & 1) != 0;
  QRcode_free(code);
  return m;
}

}  // namespace QRCode

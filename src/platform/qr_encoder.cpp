#include "platform/qr_encoder.h"

#include <qrencode.h>

#include "platform/shared_library.h"

namespace platform {

namespace {

struct QREncode {
  decltype(&QRcode_encodeData) encode_data;
  decltype(&QRcode_free) free;
};

const QREncode* QREncodeFunctions() {
  return LoadFunctions<QREncode>("libqrencode.so.4", [](const SharedLibrary& library, QREncode& f) {
    return library.Find("QRcode_encodeData", f.encode_data) && library.Find("QRcode_free", f.free);
  });
}

}  // namespace

std::optional<QRModules> EncodeQR(const std::string& bytes) {
  if (bytes.empty()) return std::nullopt;
  const QREncode* qr = QREncodeFunctions();
  if (!qr) return std::nullopt;
  // Byte mode keeps the UTF-8 bytes as they are (and would take a NUL too).
  QRcode* code = qr->encode_data(static_cast<int>(bytes.size()),
                                 reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_M);
  if (!code) return std::nullopt;
  QRModules m;
  m.size = code->width;
  m.dark.resize(static_cast<std::size_t>(m.size) * m.size);
  for (std::size_t i = 0; i < m.dark.size(); ++i) m.dark[i] = (code->data[i] & 1) != 0;
  qr->free(code);
  return m;
}

}  // namespace platform

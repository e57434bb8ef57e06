// Icon bytes from a web site: ICO, BMP and PNG through the decoder the
// favicon fetch uses, and its ICO and BMP steps on their own.
#include "fuzz_home.h"
#include "tab/favicons.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzzhome::Bytes(data, size);
  Favicons::IcoBest(bytes);
  Favicons::DecodeBMP(bytes);
  Favicons::Decode(bytes);
  return 0;
}

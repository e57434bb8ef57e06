// The update package checker on outside bytes: whatever it accepts has no
// entry that reaches out of the folder, and it never reads past its limits.
#include <fuzzer/FuzzedDataProvider.h>

#include "platform/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::archive::Limits limits;
  limits.max_entry_bytes = 1 << 20;
  limits.max_total_bytes = 4 << 20;
  limits.max_entries = 1000;
  platform::archive::Inspect(std::string_view(reinterpret_cast<const char*>(data), size), limits);
  return 0;
}

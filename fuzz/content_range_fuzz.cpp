// A Content-Range answer as a resumed download and the updater read it: what
// is accepted names a range inside the length, and writing it out again
// reads the same.
#include <cstdlib>
#include <string>

#include "fuzz_home.h"
#include "platform/http.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::ContentRange range = platform::ParseContentRange(fuzzhome::Bytes(data, size));
  if (!range.ok()) {
    if (range.last != -1 || range.length != -1) std::abort();
    return 0;
  }
  if (range.last < range.first || (range.length >= 0 && range.last >= range.length) || range.length < -1)
    std::abort();
  const std::string again = "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + "/" +
                            (range.length < 0 ? std::string("*") : std::to_string(range.length));
  const platform::ContentRange read = platform::ParseContentRange(again);
  if (read.first != range.first || read.last != range.last || read.length != range.length) std::abort();
  return 0;
}

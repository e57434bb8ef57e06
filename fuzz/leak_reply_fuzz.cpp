// A reply of the breach check's range service: the count read for a suffix
// is never negative. The suffix asked is both a fixed one and the first
// line's own, so that matching lines are reached.
#include <cstdlib>

#include "fuzz_home.h"
#include "passwords/leak_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body = fuzzhome::Bytes(data, size);
  const std::string_view first = body.substr(0, body.find_first_of(":\n"));
  for (const std::string_view suffix : {std::string_view("0018A45C4D1DEF81644B54AB7F969B88D65"), first}) {
    const std::optional<long long> count = LeakCheck::CountIn(body, suffix);
    if (count && *count < 0) std::abort();
    if (!count && body.size() <= LeakCheck::kMaxReplyBytes) std::abort();
  }
  return 0;
}

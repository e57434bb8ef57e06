// A one-time-code key as a login's field holds it: an "otpauth://" address or
// a bare Base32 key. A code is 6 or 8 digits, and its step stays in bounds.
#include <cstdlib>

#include "fuzz_home.h"
#include "passwords/totp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzzhome::Bytes(data, size);
  for (const std::int64_t now : {std::int64_t{0}, std::int64_t{1767225600}, std::int64_t{253402300799}}) {
    int left = -1, period = -1;
    const std::string code = Totp::CodeAt(text, now, left, period);
    if (period < 1 || period > Totp::kMaxPeriod) std::abort();
    if (code.empty() ? left != 0 : (left < 1 || left > period)) std::abort();
    if (!code.empty() && code.size() != 6 && code.size() != 8) std::abort();
    for (char c : code)
      if (c < '0' || c > '9') std::abort();
  }
  Totp::Base32(text);
  return 0;
}

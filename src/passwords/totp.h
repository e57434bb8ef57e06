#pragma once
// Time-based one-time codes: the code of the present time step for a secret,
// a bare Base32 key or an "otpauth://" key address (its secret, period,
// digits and algorithm read; the rest ignored).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Totp {

// The secret text read: a longer one is unusable.
inline constexpr std::size_t kMaxSecret = 4096;
// The longest time step accepted; a longer one is cut to it.
inline constexpr int kMaxPeriod = 86400;

// The code of 6 or 8 digits (leading zeros kept) for now, "" for an unusable
// secret. seconds_left: 1 to period, 0 with no code; period: the step used
// (30 unless the address gives another), also with no code.
std::string Code(std::string_view secret, int& seconds_left, int& period);
// The same at the moment now_seconds (whole seconds since 1970).
std::string CodeAt(std::string_view secret, std::int64_t now_seconds, int& seconds_left, int& period);
// The bytes of a Base32 key (letter case, blanks, "-" and "=" ignored);
// nothing for an empty key or one with another character.
std::optional<std::string> Base32(std::string_view text);

}  // namespace Totp

#pragma once
// Internationalised host names: their ASCII ("xn--") and Unicode forms, and
// the writing systems their letters belong to.

#include <string>
#include <string_view>

namespace platform::host_names {

// The Unicode form of a host; the host unchanged when it cannot be decoded.
std::string ToUnicode(std::string_view host);
// The ASCII form of a host; the host unchanged when it cannot be encoded.
std::string ToAscii(std::string_view host);
// How many writing systems the letters of a UTF-8 text come from. Digits,
// punctuation and marks shared by all scripts count for none; the Han,
// kana, Hangul and Bopomofo scripts that one language writes together count
// as one.
int ScriptCount(std::string_view text);

}  // namespace platform::host_names

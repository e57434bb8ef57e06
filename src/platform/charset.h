#pragma once
// Texts written in other character sets than UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// The text, written in the named character set (an IANA name such as
// "windows-1252"), in UTF-8; nothing when the set is unknown or the text
// holds bytes that are no characters of it.
std::optional<std::string> ToUTF8(std::string_view text, const std::string& charset);

}  // namespace platform::text

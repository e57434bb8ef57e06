#pragma once
// UTF-8 validity of text that comes from files and other programs.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// The text with every byte that is no part of valid UTF-8, and every NUL
// byte, replaced by U+FFFD; valid text comes back as it is.
std::string MakeValidUTF8(std::string_view text);
// How many bytes of the text MakeValidUTF8 would replace.
std::size_t InvalidUTF8Bytes(std::string_view text);

}  // namespace platform::text

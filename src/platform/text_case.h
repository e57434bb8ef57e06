#pragma once
// Letter case of UTF-8 text, beyond ASCII.

#include <string>
#include <string_view>

namespace platform::text {

// Lower case of every letter; invalid UTF-8 is lowered byte by byte (ASCII only).
std::string Lower(std::string_view text);
// Upper case of every letter; invalid UTF-8 is raised byte by byte (ASCII only).
std::string Upper(std::string_view text);
// A form in which two texts that differ only in letter case are equal.
std::string CaseFold(std::string_view text);

}  // namespace platform::text

#pragma once
// Numbers in files, synced values and page commands: always the "C" form
// (a point before the fraction), whatever the user's locale says.

#include <cstdint>
#include <string>
#include <string_view>

namespace Numbers {

// The leading number of the text (white space before it allowed, a sign, a
// fraction, an exponent), 0 when the text begins with none. Never infinite
// or NaN: a number too large for a double gives the largest double.
double Val(std::string_view text);

// The shortest decimal text with a point that reads back as the same double
// ("1", "1.25", "1700000000.5"); a NaN or infinity is written "0".
std::string Str(double value);
std::string Str(std::int64_t value);
inline std::string Str(int value) { return Str(static_cast<std::int64_t>(value)); }

// The whole part of a number (toward zero), held within the int range.
int WholePart(double value);
std::int64_t WholePart64(double value);

}  // namespace Numbers

#pragma once
// Shares as the interface's language writes them: English sets the sign right after the
// number ("40%"), the other languages' tables a space before it ("40 %").

#include <string>

namespace Percent {

// What follows the number: " %" or "%".
std::string Sign();
// The whole number and its sign.
std::string Of(long long value);

}  // namespace Percent

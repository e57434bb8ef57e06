#pragma once
// Texts cut to a width for painted cards.

#include <string>

#include "platform/graphics.h"

namespace platform {

// The text whole when it fits max_width in g's current font, else its longest
// head (whole characters, at least one) that fits with "…" after it. Texts
// over 4,096 bytes are cut without measuring the rest.
std::string FitText(const Graphics& g, const std::string& text, double max_width);

}  // namespace platform

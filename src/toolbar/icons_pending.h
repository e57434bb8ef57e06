#pragma once
// Stand-ins for the tool icons until the sprite sheets come: nothing is drawn.
#include <string>

#include "platform/color.h"
#include "toolbar/icons.h"

namespace Icons {
inline void DrawToolIconAt(platform::Graphics&, const std::string&, double, double, bool, bool) {}
inline void DrawToolIcon(platform::Graphics&, const std::string&, bool, bool) {}
inline void DrawItemAt(platform::Graphics&, const std::string&, double, double, bool) {}
inline void DrawReader(platform::Graphics&, double, double, double, platform::Color) {}
}  // namespace Icons

#pragma once
// The program's icon, drawn as vector art at any size: a blue rounded square
// with a white ring crossed by a compass needle. The About box, the windows
// and the desktop launcher all show it.

#include "platform/graphics.h"
#include "platform/picture.h"

namespace AppIcon {

// Paints the icon into the square (x, y, size, size).
void Paint(platform::Graphics& g, double x, double y, double size);
// The icon as a picture of size x size pixels.
platform::Picture Make(int size);
// The fallback when no picture can be had: the rounded blue square with "Dw".
void PaintFallback(platform::Graphics& g, double width, double height);

}  // namespace AppIcon

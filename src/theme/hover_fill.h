#pragma once
// The hover background of the painted buttons (toolbar tools, tab strip
// buttons): a faint fill whose strength follows the hover level, twice as
// strong while pressed, white in the dark look and ink-blue in the light one.

namespace platform {
class Graphics;
}

namespace HoverFill {

// The fill's opacity out of 255 at a level (clamped to 1), pressed or not, in the dark look or not.
int Opacity(double level, bool pressed, bool dark);

// Nothing at a level of 0 or less. A box whose shorter side is at most twice
// the radius is filled as an oval, any other as a rounded rectangle.
void Draw(platform::Graphics& g, double x, double y, double width, double height, double radius, double level,
          bool pressed);

}  // namespace HoverFill

#pragma once
// The picture of a private window's veil: one frame of the short animation
// that says private browsing has begun ("on") or ended (any other mode). It
// keeps no state: the frame follows from the progress t alone, 0 to 1.

#include <string>

namespace platform {
class Graphics;
}

namespace PrivateArt {

// How strongly the frame shows at progress t: rises over the first fifth
// (1 - (1 - t/0.2)^3), holds at 1 to 0.7, falls over the last three tenths
// ((1 - (t - 0.7)/0.3)^3). 0 outside 0 to 1.
double Strength(double t);

// Paints the frame over 0,0 to width by height: a dark violet wash at 0.94
// times the strength, soft glows swaying with the progress, up to three
// rings spreading from the middle, a badge that springs in (violet for "on",
// blue for "off") with its sign, and two centred lines of text. Nothing at a
// strength of 0.003 or less.
void Draw(platform::Graphics& g, double width, double height, double t, const std::string& mode);

}  // namespace PrivateArt

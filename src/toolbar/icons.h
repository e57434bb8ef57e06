#pragma once
// The drawn icons of the painted chrome that the tab strip uses: the close
// cross, the plus, the information sign, a site's icon (or its letter badge)
// and the loading ring. The glyphs are drawn as vector lines here, in the
// squares the icon sheet's cells would fill, in the look's glyph colour; the
// sheets themselves come with the toolbar.

#include <string>

namespace platform {
class Graphics;
}

namespace Icons {

// The close cross in the square of side 4 × size centred on (x, y).
void DrawCross(platform::Graphics& g, double x, double y, double size);
// The plus sign in the square of side 3.4 × size centred on (x, y).
void DrawPlus(platform::Graphics& g, double x, double y, double size);
// The information sign in the square of side 1.3 × size centred on (x + size/2, y + size/2).
void DrawInfo(platform::Graphics& g, double x, double y, double size);
// The site icon of the address scaled into the square of side size at (x, y);
// without one, a blue disc with the first letter of the trimmed title ("•" for a blank title).
void DrawSiteIcon(platform::Graphics& g, double x, double y, double size, const std::string& url,
                  const std::string& title);
// A progress ring in the square of side size at (x, y): a faint full circle
// and an accent arc clockwise from the top over progress percent (3 to 100).
void DrawSpinner(platform::Graphics& g, double x, double y, double size, int progress);

// The letter of a site's badge: the first character of the trimmed title in upper case, "•" when blank.
std::string BadgeLetter(const std::string& title);

}  // namespace Icons

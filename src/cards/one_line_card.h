#pragma once
// A short text on a small card over the page, sized to the text: what the
// status bubble and the full-screen notice draw.

#include <string>

namespace platform {
class Graphics;
}

namespace OneLineCard {

struct Look {
  double font_size = 12;
  double padding = 10;  // on each side of the text
  double radius = 7;
};

// The card's width for the text, at most max_width.
int WidthFor(const std::string& text, const Look& look, int max_width);
// Paints the card over the whole of g, the text cut to fit.
void Paint(platform::Graphics& g, const std::string& text, const Look& look);

}  // namespace OneLineCard

#include "cards/one_line_card.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "platform/text_fit.h"
#include "theme/theme_palette.h"

namespace OneLineCard {
namespace {

platform::Font FontOf(const Look& look) {
  platform::Font font;
  font.size = look.font_size;
  return font;
}

}  // namespace

int WidthFor(const std::string& text, const Look& look, int max_width) {
  const double width = platform::MeasureText(text, FontOf(look)).width + 2 * look.padding + 2;
  return static_cast<int>(std::ceil(std::min<double>(width, max_width)));
}

void Paint(platform::Graphics& g, const std::string& text, const Look& look) {
  const double w = g.Width(), h = g.Height();
  Theme::DrawCardBack(g, 0.5, 0.5, w - 1, h - 1, look.radius);
  g.SetFont(FontOf(look));
  g.SetColor(Theme::Ink());
  g.DrawText(platform::FitText(g, text, w - 2 * look.padding), look.padding, h / 2 + look.font_size / 2 - 1.5);
}

}  // namespace OneLineCard

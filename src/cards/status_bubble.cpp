#include "cards/status_bubble.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics.h"
#include "platform/text_fit.h"
#include "theme/theme_palette.h"

namespace {

constexpr double kFontSize = 12;
constexpr double kPadding = 10;

platform::Font BubbleFont() {
  platform::Font font;
  font.size = kFontSize;
  return font;
}

}  // namespace

StatusBubble::StatusBubble(StatusBubbleHost& host) : host_(host) {}

void StatusBubble::Show(const std::string& text) {
  if (text.empty()) {
    Hide();
    return;
  }
  text_ = text;
  const double width = platform::MeasureText(text, BubbleFont()).width + 2 * kPadding + 2;
  host_.PlaceStatusBubble(static_cast<int>(std::ceil(std::min<double>(width, kMaxWidth))), kHeight);
  if (!shown_) host_.SetStatusBubbleShown(true);
  shown_ = true;
  host_.RepaintStatusBubble();
  hide_timer_.Start(kShownMs, [this] { Hide(); });
}

void StatusBubble::Hide() {
  hide_timer_.Cancel();
  if (!shown_) return;
  shown_ = false;
  text_.clear();
  host_.SetStatusBubbleShown(false);
}

void StatusBubble::Paint(platform::Graphics& g) const {
  const double w = g.Width(), h = g.Height();
  Theme::DrawCardBack(g, 0.5, 0.5, w - 1, h - 1, 7);
  g.SetFont(BubbleFont());
  g.SetColor(Theme::Ink());
  g.DrawText(platform::FitText(g, text_, w - 2 * kPadding), kPadding, h / 2 + kFontSize / 2 - 1.5);
}

#include "cards/status_bubble.h"

#include "cards/one_line_card.h"

namespace {

constexpr OneLineCard::Look kLook{.font_size = 12, .padding = 10, .radius = 7};

}  // namespace

StatusBubble::StatusBubble(StatusBubbleHost& host) : host_(host) {}

void StatusBubble::Show(const std::string& text) {
  if (text.empty()) {
    Hide();
    return;
  }
  text_ = text;
  host_.PlaceStatusBubble(OneLineCard::WidthFor(text, kLook, kMaxWidth), kHeight);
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

void StatusBubble::Paint(platform::Graphics& g) const { OneLineCard::Paint(g, text_, kLook); }

#pragma once
// The short confirmation of a command or a load ("Lien copié", "Ouverture de
// …"), shown for a moment in a small bubble at the bottom left of the window,
// over the page, then faded away.

#include <string>

#include "platform/loop.h"

namespace platform {
class Graphics;
}

// What the bubble needs of its window.
class StatusBubbleHost {
 public:
  virtual ~StatusBubbleHost() = default;
  // Places the bubble's canvas, width by height, at the bottom left of the content.
  virtual void PlaceStatusBubble(int width, int height) = 0;
  virtual void SetStatusBubbleShown(bool shown) = 0;
  virtual void RepaintStatusBubble() = 0;
};

class StatusBubble {
 public:
  static constexpr int kShownMs = 2500;
  static constexpr int kHeight = 26;
  static constexpr int kMaxWidth = 480;

  explicit StatusBubble(StatusBubbleHost& host);

  // Shows the text in place of any earlier one; an empty text hides the bubble.
  void Show(const std::string& text);
  void Hide();
  void Paint(platform::Graphics& g) const;

  bool Shown() const { return shown_; }
  const std::string& Text() const { return text_; }

 private:
  StatusBubbleHost& host_;
  std::string text_;
  bool shown_ = false;
  platform::OneShotTimer hide_timer_;
};

#pragma once
// The notice a page's own full screen shows over it for its first seconds:
// the site's name and that Escape leaves. With the whole screen the page's, a
// site could otherwise paint a browser's bar and address of its own.

#include <string>

#include "platform/loop.h"

namespace platform {
class Graphics;
}

// What the notice needs of its window.
class FullscreenNoticeHost {
 public:
  virtual ~FullscreenNoticeHost() = default;
  // Places the notice's canvas, width by height, centred at the top of the page, over it.
  virtual void PlaceFullscreenNotice(int width, int height) = 0;
  virtual void SetFullscreenNoticeShown(bool shown) = 0;
  virtual void RepaintFullscreenNotice() = 0;
};

class FullscreenNotice {
 public:
  static constexpr int kShownMs = 4000;
  static constexpr int kHeight = 40;
  static constexpr int kMaxWidth = 720;

  explicit FullscreenNotice(FullscreenNoticeHost& host);

  // The page at url took the whole screen: the notice names its site.
  void PageEntered(const std::string& url);
  // The page gave the screen back.
  void PageLeft();
  void Paint(platform::Graphics& g) const;

  bool Shown() const { return shown_; }
  const std::string& Text() const { return text_; }
  // The sentence for a page at url, in the user's language.
  static std::string TextFor(const std::string& url);

 private:
  void Hide();

  FullscreenNoticeHost& host_;
  std::string text_;
  bool shown_ = false;
  platform::OneShotTimer hide_timer_;
};

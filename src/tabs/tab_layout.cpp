/*
 * Computes where the window's bars and tab views go from a WindowState alone. The bars stack
 * downward from fixed tops, while the tab views start at the content top the caller supplies.
 */
#include "tabs/tab_layout.h"

#include <algorithm>

namespace TabLayout {
namespace {

constexpr int kFavBarTop = 78;
constexpr int kBelowFavBar = 108;
constexpr int kPdfBarHeight = 34;
constexpr int kFindFieldDrop = 4;
constexpr int kFindButtonDrop = 3;

}  // namespace

Bars PlaceBars(const WindowState& window) {
  Bars bars;
  bars.fav_bar_visible = window.fav_bar_setting && !window.web_app;
  bars.fav_bar_top = kFavBarTop;
  bars.pdf_bar_top = window.fav_bar_setting ? kBelowFavBar : kFavBarTop;
  bars.pdf_bar_visible = window.pdf_bar && !window.web_app;
  // With the favorites and PDF bars both shown this is 108 + 34 = 142, so the field lands at 146
  // and the button at 145.
  const int find_top = window.web_app ? 0 : bars.pdf_bar_top + (bars.pdf_bar_visible ? kPdfBarHeight : 0);
  bars.find_field_top = find_top + kFindFieldDrop;
  bars.find_button_top = find_top + kFindButtonDrop;
  bars.layer_height = window.content_top;
  return bars;
}

platform::Rect TabFrame(const WindowState& window, bool parked) {
  const int top = window.content_top;
  const int below = std::max(0, window.height - top);
  platform::Rect frame;
  if (window.responsive_w > 0) {
    const int width = std::min(window.responsive_w, window.width);
    const int height = std::max(0, std::min(window.responsive_h, below));
    // A window 1200 wide with a responsive width of 400 puts the frame at x = 400.
    frame = {(window.width - width) / 2, top, width, height};
  } else {
    frame = {0, top, window.width, below};
  }
  if (parked) frame.x = kParkedX;
  return frame;
}

}  // namespace TabLayout

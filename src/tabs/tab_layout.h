#pragma once
// Where the window's bars and tab views go for its size and state: the
// favorites bar at 78, the PDF bar below it (108 with the favorites bar, else
// 78), the find bar below the PDF bar, the chrome layers as high as the
// content top, and each tab view below them, centred at responsive mode's
// width, or parked far to the left when it is not the current tab.

#include "platform/geometry.h"

namespace TabLayout {

// Left edge of a tab view that is not shown: in the window, far outside it.
constexpr int kParkedX = -40000;

struct WindowState {
  int width = 0;
  int height = 0;
  bool web_app = false;
  bool fav_bar_setting = false;  // Settings::Look().ShowFavBar
  bool pdf_bar = false;          // the PDF bar is asked for (PageBars::PdfShown)
  int responsive_w = 0;          // 0 while responsive mode is off
  int responsive_h = 0;
  int content_top = 0;
};

struct Bars {
  bool fav_bar_visible = false;
  int fav_bar_top = 78;
  bool pdf_bar_visible = false;
  int pdf_bar_top = 78;
  int find_field_top = 0;
  int find_button_top = 0;
  int layer_height = 0;  // the chrome's background and the toolbar layer
};

Bars PlaceBars(const WindowState& window);
// The frame of one tab view: from the content top down (cut to responsive
// mode's size and centred), moved to kParkedX when parked.
platform::Rect TabFrame(const WindowState& window, bool parked);

}  // namespace TabLayout

#include "cards/card_frame.h"

#include <vector>

#include "core/loc_window.h"
#include "platform/screens.h"
#include "platform/window_style.h"

namespace CardFrame {

void Build(platform::Window& window, platform::Canvas& stage, CardKit& card, const std::string& title, int width,
           int height) {
  window.SetTitle(title);
  window.Resize(width, height);
  window.SetMinimumSize(width, height);
  window.SetMaximumSize(width, height);
  stage.PlaceIn(window, {0, 0, width, height});
  stage.SetAnchors({true, true, true, true});
  stage.OnPaint = [&card](platform::Graphics& g) { card.Stage_Paint(g); };
  stage.OnMouseMove = [&card](const platform::MouseEvent& e) { card.Stage_MouseMove(e.x, e.y); };
  stage.OnMouseExit = [&card] { card.Stage_MouseExit(); };
  // A press beside the buttons is not taken: it goes on to the window, which then moves.
  stage.OnMouseDown = [&card](const platform::MouseEvent& e) { return card.Stage_MouseDown(e.x, e.y); };
  stage.OnMouseUp = [&card](const platform::MouseEvent& e) { card.Stage_MouseUp(e.x, e.y); };
}

void Open(platform::Window& window) {
  Loc::Window(window);
  platform::WindowStyle::StyleCard(&window);
  platform::WindowStyle::SetAlpha(&window, 0);
}

void ShowCentred(platform::Window& window, int width, int height) {
  if (const std::vector<platform::Screen> screens = platform::Screens(); !screens.empty()) {
    const platform::Rect area = screens.front().work_area;
    window.Move(area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
  }
  window.Show();
}

void SetAlpha(platform::Window& window, double alpha) { platform::WindowStyle::SetAlpha(&window, alpha); }

}  // namespace CardFrame

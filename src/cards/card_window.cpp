#include "cards/card_window.h"

#include "core/loc_window.h"
#include "platform/loop.h"
#include "platform/window_style.h"

CardWindow::CardWindow(Policy policy, const std::string& title, int width, int height)
    : CardKit(std::move(policy)) {
  SetTitle(title);
  Resize(width, height);
  Stage.PlaceIn(*this, {0, 0, width, height});
  Stage.SetAnchors({true, true, true, true});
  Stage.OnPaint = [this](platform::Graphics& g) { PaintStage(g); };
  Stage.OnMouseMove = [this](const platform::MouseEvent& e) { Stage_MouseMove(e.x, e.y); };
  Stage.OnMouseExit = [this] { Stage_MouseExit(); };
  // A press beside the buttons is not taken: it goes on to the window, which then moves.
  Stage.OnMouseDown = [this](const platform::MouseEvent& e) { return Stage_MouseDown(e.x, e.y); };
  Stage.OnMouseUp = [this](const platform::MouseEvent& e) { Stage_MouseUp(e.x, e.y); };
}

void CardWindow::OpenCard(bool frames) {
  Loc::Window(*this);
  platform::WindowStyle::StyleCard(this);
  platform::WindowStyle::SetAlpha(this, 0);
  if (frames) BeginAppear();
}

void CardWindow::SetCardAlpha(double alpha) { platform::WindowStyle::SetAlpha(this, alpha); }

void CardWindow::Event_Closed() {
  Closed = true;
  Closing();
  platform::CallLater(0, [this] { delete this; });
}

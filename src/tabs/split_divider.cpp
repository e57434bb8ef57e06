/*
 * Paints the bar and passes the mouse on to its host, without ever moving itself. Press and hover
 * set the two flags that the painting reads, each followed by a repaint, while drag and release go
 * to the host, which decides the new place and lays the bar out again.
 */
#include "tabs/split_divider.h"

#include "platform/graphics.h"
#include "tabs/split_rules.h"
#include "theme/theme_palette.h"

namespace {

using platform::Color;

constexpr int kGripWidth = 5;

Color Background() { return Theme::P(Color::Hex(0xF0F1F5), Color::Hex(0x24252A)); }

}  // namespace

SplitDivider::SplitDivider() {
  // The handlers hold this object's address, so it must stay where it was constructed for as long
  // as they can be called.
  OnPaint = [this](platform::Graphics& g) { Event_Paint(g); };
  OnMouseDown = [this](const platform::MouseEvent& e) { return Event_MouseDown(e); };
  OnMouseDrag = [this](const platform::MouseEvent& e) { Event_MouseDrag(e); };
  OnMouseUp = [this](const platform::MouseEvent& e) { Event_MouseUp(e); };
  OnMouseEnter = [this] { Event_MouseEnter(); };
  OnMouseExit = [this] { Event_MouseExit(); };
}

void SplitDivider::Event_Paint(platform::Graphics& g) {
  const int width = static_cast<int>(g.Width());
  const int height = static_cast<int>(g.Height());
  g.SetColor(Background());
  g.FillRect(0, 0, width, height);
  // A bar 100 high gets a grip of 56 starting at y 22; at 20 high or less the result is zero or
  // negative and only the background is painted.
  const int grip = SplitRules::GripHeight(height);
  if (grip <= 0) return;
  // Dragging keeps the accent colour on even when the pointer slips off the bar and Hovering turns
  // false.
  g.SetColor(Dragging || Hovering ? Theme::Accent()
                                  : Theme::P(Color::Hex(0x5C6678, 105), Color::Hex(0xB4BACB, 105)));
  g.FillRoundRect((width - kGripWidth) / 2, (height - grip) / 2, kGripWidth, grip, kGripWidth / 2.0);
}

bool SplitDivider::Event_MouseDown(const platform::MouseEvent&) {
  Dragging = true;
  Invalidate();
  return true;
}

void SplitDivider::Event_MouseDrag(const platform::MouseEvent& e) {
  // The divider moves under the mouse: the point is taken in the window.
  if (Host) Host->DividerDragged(e.window_x);
}

void SplitDivider::Event_MouseUp(const platform::MouseEvent&) {
  Dragging = false;
  Invalidate();
  if (Host) Host->DividerReleased();
}

void SplitDivider::Event_MouseEnter() {
  Hovering = true;
  SetCursor(platform::CursorShape::ColumnResize);
  Invalidate();
}

void SplitDivider::Event_MouseExit() {
  Hovering = false;
  Invalidate();
}

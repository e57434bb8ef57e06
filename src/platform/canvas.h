#pragma once
// A view painted entirely by its owner. The owner sets the handlers; each runs
// through platform::Guard and may destroy the canvas. A canvas never takes the
// keyboard focus, and it takes every click within its rectangle.
//
// Mouse: MouseDown answers whether it claims the press; only a claimed press
// is followed by MouseDrag events while the button is held and a MouseUp when
// it is released, wherever the pointer then is. MouseMove comes only while no
// button is held.

#include <functional>
#include <memory>
#include <vector>

#include "platform/color.h"
#include "platform/input.h"
#include "platform/view.h"

namespace platform {

class Graphics;
class Canvas;

namespace canvas_testing {
// From the first call on, every canvas keeps the areas asked to be repainted (the whole canvas for
// Invalidate()); each call hands over those of one canvas since the call before and forgets them.
std::vector<Rect> TakeAskedAreas(Canvas& canvas);
}  // namespace canvas_testing

// The mouse pointer's shape while it is over a canvas.
enum class CursorShape { Default, ColumnResize };

class Canvas : public View {
 public:
  Canvas();
  ~Canvas() override;

  // Asks for a repaint on the next drawing pass; nothing is painted at once.
  void Invalidate();
  // The same for one area of the canvas (in its own coordinates): what did not change is not painted again.
  void Invalidate(const Rect& area);
  // Transparent (the default): what lies beneath shows wherever Paint draws
  // nothing. Opaque: the background colour is laid down before each Paint.
  void SetOpaque(bool opaque);
  bool IsOpaque() const;
  void SetBackgroundColor(Color color);  // opaque white at the start
  // The pointer's shape over the canvas (Default at the start).
  void SetCursor(CursorShape shape);
  CursorShape Cursor() const;
  // A canvas that lets every click through to what lies beneath it (off at the start).
  void SetClickThrough(bool through);

  std::function<void(Graphics&)> OnPaint;
  std::function<bool(const MouseEvent&)> OnMouseDown;
  std::function<void(const MouseEvent&)> OnMouseDrag;
  std::function<void(const MouseEvent&)> OnMouseUp;
  std::function<void(const MouseEvent&)> OnMouseMove;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseExit;
  // Answers whether it used the wheel; an unused turn goes on to the window.
  std::function<bool(const WheelEvent&)> OnMouseWheel;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct CanvasEvents;
  friend std::vector<Rect> canvas_testing::TakeAskedAreas(Canvas& canvas);
};

}  // namespace platform

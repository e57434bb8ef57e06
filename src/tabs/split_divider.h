#pragma once
// The bar between the two panes of split view, with a small grip; dragging
// it sets the panes' widths. It shows the column-resize pointer.

#include "platform/canvas.h"

namespace platform {
class Graphics;
}

class SplitDividerHost {  // what the divider tells its split
 public:
  // Dragged to x (window coordinates), and let go.
  virtual void DividerDragged(int x) = 0;
  virtual void DividerReleased() = 0;

 protected:
  ~SplitDividerHost() = default;
};

class SplitDivider : public platform::Canvas {
 public:
  SplitDivider();

  SplitDividerHost* Host = nullptr;
  bool Dragging = false;
  bool Hovering = false;

  void Event_Paint(platform::Graphics& g);
  bool Event_MouseDown(const platform::MouseEvent& e);
  void Event_MouseDrag(const platform::MouseEvent& e);
  void Event_MouseUp(const platform::MouseEvent& e);
  void Event_MouseEnter();
  void Event_MouseExit();
};

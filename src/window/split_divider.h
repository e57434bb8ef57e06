#pragma once
// The bar between the two panes of split view, with a small grip; dragging
// it sets the panes' widths. It shows the column-resize pointer.

#include "platform/canvas.h"

class MainWindow;

namespace platform {
class Graphics;
}

class SplitDivider : public platform::Canvas {
 public:
  SplitDivider();

  MainWindow* Host = nullptr;
  bool Dragging = false;
  bool Hovering = false;

  void Event_Paint(platform::Graphics& g);
  bool Event_MouseDown(const platform::MouseEvent& e);
  void Event_MouseDrag(const platform::MouseEvent& e);
  void Event_MouseUp(const platform::MouseEvent& e);
  void Event_MouseEnter();
  void Event_MouseExit();
};

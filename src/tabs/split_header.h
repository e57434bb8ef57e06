#pragma once
// The strip above the two panes of split view: for each pane a plate with
// its site icon, title and close cross, the window's current pane on an
// opaque plate with an accent underline. A click on a plate makes that pane
// current; a click on its cross closes the pane's tab. It keeps nothing of
// the split but what its window gives it on each layout.

#include <string>

#include "platform/canvas.h"

class BrowserTab;

namespace platform {
class Graphics;
}

class SplitHeaderHost {  // what the header asks of its split
 public:
  virtual BrowserTab* CurrentTab() = 0;
  // The title the strip shows for the tab.
  virtual std::string TabTitle(const BrowserTab* tab) = 0;
  // A click on a side's plate (0 left, else right), and on its cross.
  virtual void Activate(int side) = 0;
  virtual void Close(int side) = 0;

 protected:
  ~SplitHeaderHost() = default;
};

class SplitHeader : public platform::Canvas {
 public:
  SplitHeader();

  SplitHeaderHost* Host = nullptr;
  BrowserTab* LeftTab = nullptr;
  BrowserTab* RightTab = nullptr;
  int SplitX = 0;  // the divider's left edge in the header's coordinates
  int Gap = 14;    // the divider's width
  int HoverSide = -1;
  int HoverClose = -1;

  // 0 left pane, 1 right pane, −1 above the divider or outside.
  int SideAt(int x) const;
  bool IsCloseHit(int side, int x) const;
  // The hover dot behind a close cross: a circle of diameter size at (x, y).
  static void FillHoverDot(platform::Graphics& g, int x, int y, int size);

  void Event_Paint(platform::Graphics& g);
  bool Event_MouseDown(const platform::MouseEvent& e);
  void Event_MouseMove(const platform::MouseEvent& e);
  void Event_MouseExit();

 private:
  void PaintPane(platform::Graphics& g, int side, BrowserTab* tab);
};

#pragma once
// The toolbar editor: a card with a palette of the kinds not in the toolbar
// over a life-size preview of the bar, on one canvas. Tiles and bar items are
// dragged into, within or out of the bar; each drop that changes the list is
// stored at once (ToolbarConfig::Store), so every main window lays its
// toolbar out again while the editor is open. "Terminé", Return and Escape
// only close it, with a short fade and slide. One editor for the whole
// application, kept in ToolbarConfig::EditorWin while it is open.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/loop.h"
#include "platform/push_button.h"
#include "platform/window.h"

class ToolbarEditWindow : public platform::Window {
 public:
  // Brings the open editor forward, else makes one and shows it.
  static ToolbarEditWindow* ShowOne();

  // Makes items the working list and stores it when it differs.
  void Apply(const std::vector<std::string>& items);
  const std::vector<std::string>& Items() const { return Items_; }
  // Starts the closing fade; nothing once it has begun.
  void BeginClose();
  bool Leaving() const { return Leaving_; }
  // The opening or closing animation is under way.
  bool Animating() const { return TickRunning; }

  platform::Canvas EditCanvas;
  platform::PushButton ResetButton;
  platform::PushButton DoneButton;

 private:
  ToolbarEditWindow();
  void Event_Opening();
  void Event_Closed() override;
  bool Event_KeyDown(const platform::KeyEvent& key) override;
  void Tick();
  void StartTick();
  void EditCanvas_Paint(platform::Graphics& g);
  void PaintCap(platform::Graphics& g, const std::string& kind, double x, double y);
  bool EditCanvas_MouseDown(const platform::MouseEvent& e);
  void EditCanvas_MouseDrag(const platform::MouseEvent& e);
  void EditCanvas_MouseUp(const platform::MouseEvent& e);
  void EditCanvas_MouseMove(const platform::MouseEvent& e);

  std::vector<std::string> Items_;
  bool Dragging = false;
  std::string DragKind;
  bool DragFromBar = false;
  int DragX = 0;
  int DragY = 0;
  int BaseTop = 0;
  double AnimStart = 0;
  bool Leaving_ = false;
  bool Gone = false;
  bool TickRunning = false;
  platform::OneShotTimer tick_timer_;
};

#pragma once
// The tab strip of a main window: it lays the tabs out (TabStripGeometry),
// paints them, turns presses, drags and wheel turns into the window's tab
// commands, shows the all-tabs menu, keeps the part under the mouse for the
// hover fade and ticks the loading ring. It keeps the scroll, hover and drag
// state; it reaches the window through TabStripHost.

#include <cstdint>
#include <string>

#include "core/window_basics.h"
#include "platform/loop.h"
#include "tabs/tab_strip_geometry.h"
#include "tabs/window_tabs.h"
#include "toolbar/hover_fade.h"

class BrowserTab;
class OverviewControl;
class SplitPanes;

namespace platform {
class Canvas;
class Graphics;
struct MouseEvent;
struct WheelEvent;
}  // namespace platform

class TabStripHost {  // what the strip needs of its window besides its basics and its tabs
 public:
  // The window draws its own title bar, whose buttons sit at the strip's left.
  virtual bool OwnTitleBar() = 0;
  virtual bool FullScreen() = 0;
  // The tab is being read aloud.
  virtual bool Speaking(const BrowserTab& tab) = 0;

  // A dragged tab released off the strip at (x, y), in the strip's coordinates.
  virtual void MoveTabOut(int index, int x, int y) = 0;
  virtual void ShowTabMenu(int index) = 0;
  // Presses on empty strip: two close together zoom the window, one moves it.
  virtual void ZoomWindow() = 0;
  virtual void BeginWindowMove() = 0;

 protected:
  ~TabStripHost() = default;
};

class StripControl {  // what the tab list asks of the strip
 public:
  // Scrolls the tab into view.
  virtual void Reveal(int index) = 0;
  // Runs the loading ring while a tab loads.
  virtual void UpdateSpinner() = 0;
  // Paints again only the cell of the tab at index (its body, icon or ring, title and cross).
  virtual void RepaintTab(int index) = 0;

 protected:
  ~StripControl() = default;
};

class TabStrip final : public StripControl, public HoverFadeStrip {
 public:
  // split: its panes are marked while it is shown; overview: opened by the strip's
  // button; fade: the toolbar's clock, which runs the strip's hover fade.
  // window: its closing guard (once set, the ring stops and a pick in the menu
  // does nothing), privacy and key state (only the key window repaints its
  // ring at each tick); tabs: its tabs in strip order, which a drag reorders.
  TabStrip(TabStripHost& host, WindowBasics& window, WindowTabs<BrowserTab>& tabs, platform::Canvas& canvas,
           const SplitPanes& split, OverviewControl& overview, HoverFadeClock& fade)
      : host_(host), window_(window), tabs_(tabs), canvas_(canvas), split_(split), overview_(overview), fade_(fade) {}
  TabStrip(const TabStrip&) = delete;
  TabStrip& operator=(const TabStrip&) = delete;

  // Sets the strip canvas's paint and mouse handlers.
  void Bind();

  // ---- geometry ----
  // The strip's left inset: 78 beside the window buttons of the integrated
  // title bar (not in full screen), else 6.
  int Pad() const;
  // Where the tabs lie on the strip now.
  TabStripGeometry Geometry() const;
  // "tab:N", "close:N", "left", "right", "list", "plus", "overview" or "".
  std::string PartAt(int x, int y) const;
  // The first unpinned tab shown when the strip overflows (any value; the geometry holds it in range).
  int First() const { return first_; }
  // Scrolls an overflowing strip by delta tabs and repaints it.
  void Scroll(int delta);
  // Scrolls the tab into view.
  void Reveal(int index) override;
  void RepaintTab(int index) override;

  // ---- painting and the mouse ----
  void Paint(platform::Graphics& g);
  bool MouseDown(const platform::MouseEvent& e);
  void MouseDrag(const platform::MouseEvent& e);
  void MouseUp(const platform::MouseEvent& e);
  void MouseMove(const platform::MouseEvent& e);
  void MouseExit();
  bool MouseWheel(const platform::WheelEvent& e);
  // The popup menu of all tabs at the mouse; the one picked is selected.
  void ShowAllTabsMenu();

  // ---- hover and drag ----
  // The part under the mouse and its fade level, which the toolbar's clock raises.
  const std::string& Hover() const { return hover_; }
  double HoverLevel() const { return level_; }
  double FadeLevel() const override { return hover_.empty() ? 1.0 : level_; }
  void SetFadeLevel(double level) override { level_ = level; }
  // The tab held down (-1 for none) and whether it is being dragged.
  int DragIndex() const { return drag_index_; }
  bool DragActive() const { return drag_active_; }

  // ---- loading ring ----
  // A tick every 80 ms while a tab loads eases each tab's shown progress and
  // repaints the rings that moved, in the key window; the chain stops by itself.
  void UpdateSpinner() override;
  bool AnyTabLoading() const;
  bool SpinRunning() const { return spin_running_; }

 private:
  void SpinTick();
  // The strip's tooltip, set only when it changes.
  void SetTip(const std::string& text);

  TabStripHost& host_;
  WindowBasics& window_;
  WindowTabs<BrowserTab>& tabs_;
  platform::Canvas& canvas_;
  const SplitPanes& split_;
  OverviewControl& overview_;
  HoverFadeClock& fade_;
  int first_ = 0;
  double wheel_travel_ = 0;
  double level_ = 1.0;
  std::string hover_;
  std::string tip_;
  int drag_index_ = -1;
  bool drag_active_ = false;
  int drag_start_x_ = 0;
  int drag_start_y_ = 0;
  int drag_offset_ = 0;
  int drag_x_ = 0;
  std::int64_t last_blank_press_ = 0;  // monotonic micros
  bool spin_running_ = false;
  platform::OneShotTimer spin_timer_;
};

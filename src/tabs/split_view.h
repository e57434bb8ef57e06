#pragma once
// Split view: two tabs of a window side by side below a header strip, a
// divider between them; opening and closing slide over 0.45 s, each frame
// laying the window out from the progress the clock gives. The window lends
// its tabs and its layout through SplitViewHost.

#include <memory>
#include <string>

#include "core/window_basics.h"
#include "platform/geometry.h"
#include "platform/loop.h"
#include "tabs/split_divider.h"
#include "tabs/split_header.h"
#include "tabs/split_panes.h"
#include "tabs/split_rules.h"
#include "tabs/window_tabs.h"

class BrowserTab;
class TabState;

namespace platform {
class Canvas;
}

class SplitViewHost {  // what the split needs of its window besides its basics and its tabs
 public:
  // Responsive-design emulation is on: no split opens.
  virtual bool ResponsiveOn() = 0;
  virtual void WakeTab(BrowserTab& tab) = 0;
  virtual void ShowTabView(int index, bool visible) = 0;
  // Puts one of the split's controls into the window at frame, above the rest.
  virtual void PlaceControl(platform::Canvas& control, const platform::Rect& frame) = 0;
  virtual void RepaintTabBar() = 0;

 protected:
  ~SplitViewHost() = default;
};

class SplitView final : public SplitPanes, private SplitHeaderHost, private SplitDividerHost {
 public:
  // window: its layout (through which it places the split with Layout); tabs: its tabs in strip order.
  SplitView(SplitViewHost& host, WindowBasics& window, const WindowTabs<BrowserTab>& tabs)
      : host_(host), window_(window), tabs_(tabs) {}
  SplitView(const SplitView&) = delete;
  SplitView& operator=(const SplitView&) = delete;

  // The "split" command: ends the split shown (animated), else splits the
  // current tab with a new tab on the right, which becomes current.
  void Toggle();
  // Shows tab index on the right of the current tab, ending a split shown at once first.
  void With(int index);
  // Ends the split with its animation: the current pane stays and widens.
  void Exit();
  void Reset() override;
  // Places the two panes below top.
  void Layout(int top);
  // The header's plate of a side (0 left, else right) makes that pane current.
  void Activate(int side) override;
  // The header's cross of a side: the split ends, the other pane stays, this pane's tab closes.
  void Close(int side) override;
  // The divider dragged to x (window coordinates), and let go.
  void DividerDragged(int x) override;
  void DividerReleased() override;
  // Repaints the header and the divider, once made.
  void Repaint();
  // The tab is closing: the split no longer names it.
  void Forget(const BrowserTab* tab);

  bool Active() const override { return a_ && b_; }
  bool IsPane(const TabState& tab) const override;
  // The left and right tabs, null when no split is shown.
  BrowserTab* A() const { return a_; }
  BrowserTab* B() const { return b_; }
  // 1 opening, -1 closing, 0 at rest.
  int Dir() const { return anim_.dir; }
  int Keep() const { return anim_.keep; }
  double Progress() const { return anim_.progress; }
  // The divider's place as a fraction of the width the panes share.
  double Frac() const { return frac_; }
  // Null until the first split of the window.
  SplitHeader* Header() const { return header_.get(); }
  SplitDivider* Divider() const { return divider_.get(); }

 private:
  void Begin(BrowserTab* a, BrowserTab* b);
  void Tick();
  void FinishExit();
  // SplitHeaderHost
  BrowserTab* CurrentTab() override { return tabs_.Current(); }
  std::string TabTitle(const BrowserTab* tab) override { return window_.TabTitle(tab); }

  SplitViewHost& host_;
  WindowBasics& window_;
  const WindowTabs<BrowserTab>& tabs_;
  BrowserTab* a_ = nullptr;
  BrowserTab* b_ = nullptr;
  SplitRules::Animation anim_;
  double frac_ = 0.5;
  std::unique_ptr<SplitHeader> header_;
  std::unique_ptr<SplitDivider> divider_;
  platform::OneShotTimer timer_;
};

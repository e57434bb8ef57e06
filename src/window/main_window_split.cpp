// Split view in the main window: two tabs side by side below a header strip
// with a divider between them, opened and closed by an animation whose every
// frame lays the window out from the progress the clock gives.
#include "platform/loop.h"
#include "tab/browser_tab.h"
#include "tabs/tab_layout.h"
#include "window/main_window.h"
#include "window/split_rules.h"

// Closes an open split, otherwise pairs the current tab with a new one. NewTab changes the current
// tab, so the left pane's tab is read before it and the right pane's after; if no new tab became
// current, b equals a and no split begins.
void MainWindow::SplitToggle() {
  if (SplitActive()) {
    SplitExit();
    return;
  }
  BrowserTab* a = CurrentTab();
  if (!a || ResponsiveW > 0) return;
  NewTab("");
  BrowserTab* b = CurrentTab();
  if (b && b != a) SplitBegin(a, b);
}

// A split already open is dropped at once by SplitReset, without the closing animation, before the
// current tab is paired with the chosen one. Pairing a tab with itself is refused.
void MainWindow::SplitWith(int index) {
  if (index < 0 || index >= TabCount() || !CurrentTab() || ResponsiveW > 0 || index == CurrentIndex) return;
  if (SplitActive()) SplitReset();
  SplitBegin(CurrentTab(), Tabs[static_cast<std::size_t>(index)].get());
}

void MainWindow::SplitBegin(BrowserTab* a, BrowserTab* b) {
  if (WindowClosed || !a || !b) return;
  if (b->Sleeping) WakeTab(*b);
  SplitA = a;
  SplitB = b;
  SplitKeep = 0;
  const int width = ContentSize().width;
  // The header and divider are built on the first split only; SplitReset hides them and later
  // splits reuse them.
  if (!SplitHead) {
    split_header_ = std::make_unique<SplitHeader>();
    split_header_->Host = this;
    split_header_->SetAnchors({true, true, false, false});
    split_header_->PlaceIn(*this, {0, ContentTop(), width, 1});
    SplitHead = split_header_.get();
  }
  if (!SplitDiv) {
    split_divider_ = std::make_unique<SplitDivider>();
    split_divider_->Host = this;
    split_divider_->SetAnchors({true, true, false, false});
    split_divider_->PlaceIn(*this, {TabLayout::kParkedX, ContentTop(), SplitRules::kGap, 100});
    SplitDiv = split_divider_.get();
  }
  SplitHead->LeftTab = SplitA;
  SplitHead->RightTab = SplitB;
  SplitHead->SetVisible(true);
  // The divider stays hidden while the panes move; SplitTick shows it at the Opened step.
  SplitDiv->SetVisible(false);
  SplitB->Web().SetVisible(true);
  SplitA->Web().SetVisible(true);
  SplitRules::BeginOpening(*this, platform::MonotonicMicros());
  SplitTick();
}

void MainWindow::SplitExit() {
  // A direction of -1 means the closing animation already runs, and a second request must not
  // restart its clock.
  if (!SplitActive() || SplitDir == -1) return;
  if (SplitDiv) SplitDiv->SetVisible(false);
  // The pane to keep is fixed here, 1 for SplitB and 0 otherwise, and SplitFinishExit reads it
  // once the animation ends.
  SplitRules::BeginClosing(*this, platform::MonotonicMicros(), CurrentTab() == SplitB ? 1 : 0);
  SplitTick();
}

// Runs one animation frame: the clock sets the progress, LayoutTabs applies it, and the timer is
// armed again until the step is Opened or Closed. Idle arms nothing, so the chain ends there.
void MainWindow::SplitTick() {
  if (WindowClosed) return;
  const SplitRules::Step step = SplitRules::Tick(*this, platform::MonotonicMicros());
  if (step == SplitRules::Step::Idle) return;
  LayoutTabs();
  if (SplitHead) SplitHead->Invalidate();
  switch (step) {
    case SplitRules::Step::Opened:
      LayoutTabs();
      if (SplitDiv) SplitDiv->SetVisible(true);
      RefreshUI();
      break;
    case SplitRules::Step::Closed:
      SplitFinishExit();
      break;
    default:
      split_timer_.Start(SplitRules::kFrameMs, [this] { SplitTick(); });
  }
}

void MainWindow::SplitFinishExit() {
  // Read before SplitReset, which clears both pointers.
  BrowserTab* kept = SplitKeep == 1 ? SplitB : SplitA;
  SplitReset();
  const int index = IndexOfTab(kept);
  if (index >= 0) SelectTab(index);
}

// Ends the split without animation, cancelling a pending frame. SplitFrac and SplitKeep are left
// as they are.
void MainWindow::SplitReset() {
  SplitA = nullptr;
  SplitB = nullptr;
  SplitDir = 0;
  SplitProg = 0;
  split_timer_.Cancel();
  if (SplitHead) {
    SplitHead->SetVisible(false);
    SplitHead->LeftTab = nullptr;
    SplitHead->RightTab = nullptr;
  }
  if (SplitDiv) {
    SplitDiv->SetVisible(false);
    platform::Rect frame = SplitDiv->Frame();
    frame.x = TabLayout::kParkedX;
    SplitDiv->SetFrame(frame);
  }
  // Both panes were visible, so every view but the current tab's is hidden again before the
  // layout.
  for (int i = 0; i < TabCount(); ++i) ShowTabView(i, i == CurrentIndex);
  LayoutTabs();
  TabBar.Invalidate();
}

void MainWindow::LayoutSplit(int top) {
  if (!SplitA || !SplitB) return;
  const platform::Size size = ContentSize();
  const SplitRules::Layout layout =
      SplitRules::Place(size.width, size.height, top, SplitFrac, SplitProg, SplitKeep);
  // Web views here keep no obscured inset under the chrome: the panes start below the header.
  SplitA->Web().SetFrame(layout.left);
  SplitB->Web().SetFrame(layout.right);
  if (SplitHead) {
    SplitHead->SetFrame(layout.header);
    SplitHead->SplitX = layout.split_x;
    SplitHead->Gap = SplitRules::kGap;
  }
  if (SplitDiv) SplitDiv->SetFrame(layout.divider);
}

// Side 0 is the left pane, any other value the right. Nothing happens while an animation runs,
// when SplitDir is not 0.
void MainWindow::SplitActivate(int side) {
  if (!SplitActive() || SplitDir != 0) return;
  const int index = IndexOfTab(side == 0 ? SplitA : SplitB);
  if (index >= 0 && index != CurrentIndex) SelectTab(index);
  if (SplitHead) SplitHead->Invalidate();
}

void MainWindow::SplitClose(int side) {
  if (!SplitActive() || SplitDir != 0) return;
  BrowserTab* closing = side == 0 ? SplitA : SplitB;
  BrowserTab* kept = side == 0 ? SplitB : SplitA;
  SplitReset();
  const int keep_index = IndexOfTab(kept);
  if (keep_index >= 0) SelectTab(keep_index);
  // Looked up only now, after the kept tab is selected, so the tab being closed is no longer the
  // current one and its index is fresh.
  const int close_index = IndexOfTab(closing);
  if (close_index >= 0) CloseTab(close_index);
}

void MainWindow::SplitDividerDragged(int x) {
  if (!SplitActive() || SplitDir != 0) return;
  const std::optional<double> frac = SplitRules::DraggedFrac(x, ContentSize().width);
  // Without a fraction for this position the divider stays where it was.
  if (!frac) return;
  SplitFrac = *frac;
  LayoutTabs();
  if (SplitHead) SplitHead->Invalidate();
}

void MainWindow::SplitDividerReleased() {
  const double snapped = SplitRules::ReleasedFrac(SplitFrac);
  // Exact comparison is enough: a fraction that comes back unchanged needs no new layout.
  if (snapped == SplitFrac) return;
  SplitFrac = snapped;
  LayoutTabs();
  if (SplitHead) SplitHead->Invalidate();
}

void MainWindow::SplitRepaint() {
  if (SplitHead) SplitHead->Invalidate();
  if (SplitDiv) SplitDiv->Invalidate();
}

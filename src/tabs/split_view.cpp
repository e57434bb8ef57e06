/*
 * Keeps the pair of tabs shown side by side and runs the split from opening to end; it is active
 * while both pointers are set. Begin stores the pair and starts the animation, and each Tick
 * advances it, has the window lay itself out, which comes back through Layout, and arms the next
 * frame. A finished closing goes through FinishExit to Reset, which clears the pair and gives the
 * window back to its current tab. The header and divider are made at the first split and only
 * hidden between splits.
 */
#include "tabs/split_view.h"

#include "tab/browser_tab.h"
#include "tabs/tab_layout.h"

void SplitView::Toggle() {
  if (Active()) {
    Exit();
    return;
  }
  BrowserTab* a = tabs_.Current();
  if (!a || host_.ResponsiveOn()) return;
  window_.NewTab("");
  BrowserTab* b = tabs_.Current();
  // The new tab is known only by having become current, so a is read before NewTab; if the current
  // tab has not changed, no split begins.
  if (b && b != a) Begin(a, b);
}

void SplitView::With(int index) {
  if (index < 0 || index >= tabs_.Count() || !tabs_.Current() || host_.ResponsiveOn() ||
      index == tabs_.CurrentIndex())
    return;
  // Ended without animation, because Begin takes over the same pointers, controls and timer at
  // once. Reset leaves the current tab as it is, so it is still the one to put on the left.
  if (Active()) Reset();
  Begin(tabs_.Current(), tabs_.At(index));
}

void SplitView::Begin(BrowserTab* a, BrowserTab* b) {
  if (window_.IsClosing() || !a || !b) return;
  if (b->State().Sleeping()) host_.WakeTab(*b);
  a_ = a;
  b_ = b;
  anim_.keep = 0;
  const int width = window_.ContentSize().width;
  if (!header_) {
    header_ = std::make_unique<SplitHeader>();
    header_->Host = this;
    header_->SetAnchors({true, true, false, false});
    host_.PlaceControl(*header_, {0, window_.ContentTop(), width, 1});
  }
  if (!divider_) {
    divider_ = std::make_unique<SplitDivider>();
    divider_->Host = this;
    divider_->SetAnchors({true, true, false, false});
    host_.PlaceControl(*divider_, {TabLayout::kParkedX, window_.ContentTop(), SplitRules::kGap, 100});
  }
  header_->LeftTab = a_;
  header_->RightTab = b_;
  header_->SetVisible(true);
  // Place gives the divider its resting position whatever the progress, so it stays hidden until
  // the panes have arrived there.
  divider_->SetVisible(false);
  b_->Web().SetVisible(true);
  a_->Web().SetVisible(true);
  SplitRules::BeginOpening(anim_, platform::MonotonicMicros());
  // The first frame runs at once; it lays out the starting position and arms the timer for the
  // rest.
  Tick();
}

void SplitView::Exit() {
  if (!Active() || anim_.dir == -1) return;
  if (divider_) divider_->SetVisible(false);
  // The pane that stays is chosen now, from the tab current at this moment: the right one if it is
  // current, otherwise the left.
  SplitRules::BeginClosing(anim_, platform::MonotonicMicros(), tabs_.Current() == b_ ? 1 : 0);
  Tick();
}

void SplitView::Tick() {
  if (window_.IsClosing()) return;
  const SplitRules::Step step = SplitRules::Tick(anim_, platform::MonotonicMicros());
  if (step == SplitRules::Step::Idle) return;
  window_.LayoutTabs();
  if (header_) header_->Invalidate();
  switch (step) {
    case SplitRules::Step::Opened:
      window_.LayoutTabs();
      if (divider_) divider_->SetVisible(true);
      window_.RefreshUI();
      break;
    case SplitRules::Step::Closed:
      FinishExit();
      break;
    default:
      // The timer fires once, so each frame has to arm the next. A window that is closing returns
      // above and the chain stops.
      timer_.Start(SplitRules::kFrameMs, [this] { Tick(); });
  }
}

void SplitView::FinishExit() {
  // Read before Reset, which clears both pointers; the index is looked up afterwards, and a tab no
  // longer in the list is not selected.
  BrowserTab* kept = anim_.keep == 1 ? b_ : a_;
  Reset();
  const int index = tabs_.IndexOf(kept);
  if (index >= 0) window_.SelectTab(index);
}

void SplitView::Reset() {
  // The pair is cleared before the window is laid out below, so that Layout returns at once and
  // does not place the panes again. The divider's fraction is kept, and the next split of this
  // window opens with it.
  a_ = nullptr;
  b_ = nullptr;
  anim_.dir = 0;
  anim_.progress = 0;
  // A frame still waiting must not run once the split has ended.
  timer_.Cancel();
  if (header_) {
    header_->SetVisible(false);
    header_->LeftTab = nullptr;
    header_->RightTab = nullptr;
  }
  if (divider_) {
    divider_->SetVisible(false);
    platform::Rect frame = divider_->Frame();
    frame.x = TabLayout::kParkedX;
    divider_->SetFrame(frame);
  }
  const int current = tabs_.CurrentIndex();
  // Both panes were visible during the split; now only the current tab's view may remain so.
  for (int i = 0; i < tabs_.Count(); ++i) host_.ShowTabView(i, i == current);
  window_.LayoutTabs();
  host_.RepaintTabBar();
}

void SplitView::Layout(int top) {
  if (!a_ || !b_) return;
  const platform::Size size = window_.ContentSize();
  const SplitRules::Layout layout =
      SplitRules::Place(size.width, size.height, top, frac_, anim_.progress, anim_.keep);
  // Web views here keep no obscured inset under the chrome: the panes start below the header.
  a_->Web().SetFrame(layout.left);
  b_->Web().SetFrame(layout.right);
  if (header_) {
    header_->SetFrame(layout.header);
    header_->SplitX = layout.split_x;
    header_->Gap = SplitRules::kGap;
  }
  if (divider_) divider_->SetFrame(layout.divider);
}

void SplitView::Activate(int side) {
  // Clicks are ignored while the panes slide, so the current tab does not change under a running
  // animation.
  if (!Active() || anim_.dir != 0) return;
  const int index = tabs_.IndexOf(side == 0 ? a_ : b_);
  if (index >= 0 && index != tabs_.CurrentIndex()) window_.SelectTab(index);
  if (header_) header_->Invalidate();
}

void SplitView::Close(int side) {
  if (!Active() || anim_.dir != 0) return;
  BrowserTab* closing = side == 0 ? a_ : b_;
  BrowserTab* kept = side == 0 ? b_ : a_;
  // Both tabs are noted first, since Reset forgets them. The split ends before any tab changes,
  // and the kept tab is selected before the other closes, so the closing tab is no longer the
  // current one.
  Reset();
  const int keep_index = tabs_.IndexOf(kept);
  if (keep_index >= 0) window_.SelectTab(keep_index);
  const int close_index = tabs_.IndexOf(closing);
  if (close_index >= 0) window_.CloseTab(close_index);
}

void SplitView::DividerDragged(int x) {
  if (!Active() || anim_.dir != 0) return;
  const std::optional<double> frac = SplitRules::DraggedFrac(x, window_.ContentSize().width);
  if (!frac) return;
  frac_ = *frac;
  window_.LayoutTabs();
  if (header_) header_->Invalidate();
}

void SplitView::DividerReleased() {
  const double snapped = SplitRules::ReleasedFrac(frac_);
  // An exact comparison is enough, because ReleasedFrac returns its argument untouched when it
  // does not snap; then no layout is needed.
  if (snapped == frac_) return;
  frac_ = snapped;
  window_.LayoutTabs();
  if (header_) header_->Invalidate();
}

void SplitView::Repaint() {
  if (header_) header_->Invalidate();
  if (divider_) divider_->Invalidate();
}

bool SplitView::IsPane(const TabState& tab) const {
  return (a_ && &tab == &a_->State()) || (b_ && &tab == &b_->State());
}

void SplitView::Forget(const BrowserTab* tab) {
  // Losing either tab makes Active() false at once, but the other pointer, the controls and the
  // timer stay as they are until Reset.
  if (a_ == tab) a_ = nullptr;
  if (b_ == tab) b_ = nullptr;
}

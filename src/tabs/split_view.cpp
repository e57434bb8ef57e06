#include "tabs/split_view.h"

#include "tab/browser_tab.h"
#include "tabs/tab_layout.h"

void SplitView::Toggle() {
  if (Active()) {
    Exit();
    return;
  }
  BrowserTab* a = host_.CurrentTab();
  if (!a || host_.ResponsiveOn()) return;
  host_.NewTab();
  BrowserTab* b = host_.CurrentTab();
  if (b && b != a) Begin(a, b);
}

void SplitView::With(int index) {
  if (index < 0 || index >= host_.TabCount() || !host_.CurrentTab() || host_.ResponsiveOn() ||
      index == host_.CurrentIndex())
    return;
  if (Active()) Reset();
  Begin(host_.CurrentTab(), host_.TabAt(index));
}

void SplitView::Begin(BrowserTab* a, BrowserTab* b) {
  if (host_.SplitWindowGone() || !a || !b) return;
  if (b->Sleeping) host_.WakeTab(*b);
  a_ = a;
  b_ = b;
  anim_.keep = 0;
  const int width = host_.ContentSize().width;
  if (!header_) {
    header_ = std::make_unique<SplitHeader>();
    header_->Host = this;
    header_->SetAnchors({true, true, false, false});
    host_.PlaceControl(*header_, {0, host_.ContentTop(), width, 1});
  }
  if (!divider_) {
    divider_ = std::make_unique<SplitDivider>();
    divider_->Host = this;
    divider_->SetAnchors({true, true, false, false});
    host_.PlaceControl(*divider_, {TabLayout::kParkedX, host_.ContentTop(), SplitRules::kGap, 100});
  }
  header_->LeftTab = a_;
  header_->RightTab = b_;
  header_->SetVisible(true);
  divider_->SetVisible(false);
  b_->Web().SetVisible(true);
  a_->Web().SetVisible(true);
  SplitRules::BeginOpening(anim_, platform::MonotonicMicros());
  Tick();
}

void SplitView::Exit() {
  if (!Active() || anim_.dir == -1) return;
  if (divider_) divider_->SetVisible(false);
  SplitRules::BeginClosing(anim_, platform::MonotonicMicros(), host_.CurrentTab() == b_ ? 1 : 0);
  Tick();
}

void SplitView::Tick() {
  if (host_.SplitWindowGone()) return;
  const SplitRules::Step step = SplitRules::Tick(anim_, platform::MonotonicMicros());
  if (step == SplitRules::Step::Idle) return;
  host_.LayoutTabs();
  if (header_) header_->Invalidate();
  switch (step) {
    case SplitRules::Step::Opened:
      host_.LayoutTabs();
      if (divider_) divider_->SetVisible(true);
      host_.RefreshUI();
      break;
    case SplitRules::Step::Closed:
      FinishExit();
      break;
    default:
      timer_.Start(SplitRules::kFrameMs, [this] { Tick(); });
  }
}

void SplitView::FinishExit() {
  BrowserTab* kept = anim_.keep == 1 ? b_ : a_;
  Reset();
  const int index = host_.IndexOfTab(kept);
  if (index >= 0) host_.SelectTab(index);
}

void SplitView::Reset() {
  a_ = nullptr;
  b_ = nullptr;
  anim_.dir = 0;
  anim_.progress = 0;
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
  const int current = host_.CurrentIndex();
  for (int i = 0; i < host_.TabCount(); ++i) host_.ShowTabView(i, i == current);
  host_.LayoutTabs();
  host_.RepaintTabBar();
}

void SplitView::Layout(int top) {
  if (!a_ || !b_) return;
  const platform::Size size = host_.ContentSize();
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
  if (!Active() || anim_.dir != 0) return;
  const int index = host_.IndexOfTab(side == 0 ? a_ : b_);
  if (index >= 0 && index != host_.CurrentIndex()) host_.SelectTab(index);
  if (header_) header_->Invalidate();
}

void SplitView::Close(int side) {
  if (!Active() || anim_.dir != 0) return;
  BrowserTab* closing = side == 0 ? a_ : b_;
  BrowserTab* kept = side == 0 ? b_ : a_;
  Reset();
  const int keep_index = host_.IndexOfTab(kept);
  if (keep_index >= 0) host_.SelectTab(keep_index);
  const int close_index = host_.IndexOfTab(closing);
  if (close_index >= 0) host_.CloseTab(close_index);
}

void SplitView::DividerDragged(int x) {
  if (!Active() || anim_.dir != 0) return;
  const std::optional<double> frac = SplitRules::DraggedFrac(x, host_.ContentSize().width);
  if (!frac) return;
  frac_ = *frac;
  host_.LayoutTabs();
  if (header_) header_->Invalidate();
}

void SplitView::DividerReleased() {
  const double snapped = SplitRules::ReleasedFrac(frac_);
  if (snapped == frac_) return;
  frac_ = snapped;
  host_.LayoutTabs();
  if (header_) header_->Invalidate();
}

void SplitView::Repaint() {
  if (header_) header_->Invalidate();
  if (divider_) divider_->Invalidate();
}

bool SplitView::IsPane(const TabState& tab) const {
  const TabState* a = a_;
  const TabState* b = b_;
  return &tab == a || &tab == b;
}

void SplitView::Forget(const BrowserTab* tab) {
  if (a_ == tab) a_ = nullptr;
  if (b_ == tab) b_ = nullptr;
}

#include "commands/page_bars.h"

#include <array>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/push_button.h"
#include "platform/text_field.h"
#include "tabs/tab_layout.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"

namespace {

std::array<platform::View*, 4> FindViews(const PageBarControls& c) {
  return {&c.find_field, &c.find_prev, &c.find_next, &c.find_close};
}

}  // namespace

bool PageBars::SetPdfShown(bool shown) {
  if (pdf_shown_ == shown) return false;
  pdf_shown_ = shown;
  return true;
}

void PageBars::SetFindShown(bool shown) {
  find_shown_ = shown;
  for (platform::View* view : FindViews(c_)) view->SetVisible(shown);
}

std::string PageBars::FindText() const { return c_.find_field.Text(); }

void PageBars::FocusFind() {
  c_.find_field.GrabFocus();
  c_.find_field.SelectAll();
}

void PageBars::Place(const TabLayout::Bars& bars, int width) {
  c_.pdf_bar.SetFrame({0, bars.pdf_bar_top, width, c_.pdf_bar.Frame().height});
  c_.pdf_bar.SetVisible(bars.pdf_bar_visible);
  for (platform::View* view : FindViews(c_)) {
    platform::Rect frame = view->Frame();
    frame.y = view == &c_.find_field ? bars.find_field_top : bars.find_button_top;
    view->SetFrame(frame);
  }
}

void PageBars::PageMoved() {
  if (counter_shown_) PlaceCounter();
}

// ---- finding ----

namespace {

constexpr int kCounterWidth = 260;   // room for the pill, its shadow and its shake
constexpr int kCounterHeight = 62;
constexpr int kCounterLift = 26;     // from the page's bottom to the pill's
constexpr int kPillHeight = 30;
constexpr int kShakeFrameMs = 16;

bool SameTab(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void PageBars::Bind(platform::Window& window) {
  c_.find_field.OnTextChanged = [this] { FindField_TextChanged(); };
  c_.find_field.OnKeyDown = [this](const platform::KeyEvent& e) {
    return FindField_KeyDown(e.key, e.modifiers.shift);
  };
  c_.find_prev.OnClicked = [this] { FindInPage(true); };
  c_.find_next.OnClicked = [this] { FindInPage(false); };
  c_.find_close.OnClicked = [this] { ShowFind(false); };
  counter_.PlaceIn(window, {0, 0, kCounterWidth, kCounterHeight});
  counter_.SetVisible(false);
  counter_.SetClickThrough(true);
  counter_.OnPaint = [this](platform::Graphics& g) { PaintCounter(g); };
}

bool PageBars::FindField_KeyDown(const std::string& key, bool shift) {
  if (key == "Return" || key == "KP_Enter" || key == "ISO_Enter") {
    FindInPage(shift);
    return true;
  }
  if (key == "Escape") {
    ShowFind(false);
    return true;
  }
  return false;
}

void PageBars::ShowFind(bool show) {
  SetFindShown(show);
  if (!host_) return;
  host_->LayoutTabs();
  if (show) {
    FocusFind();
    FindLive();
    return;
  }
  if (host_->HasTab()) host_->FindClear();
  searched_.clear();
  steps_ = {};
  SetCounterShown(false);
}

void PageBars::FindLive() {
  if (!host_ || !find_shown_ || !host_->HasTab()) return;
  const std::string text = FindText();
  if (text.empty()) {
    host_->FindClear();
    searched_.clear();
    steps_ = {};
    SetCounterShown(false);
    return;
  }
  FreshSearch(text);
}

void PageBars::FindInPage(bool backwards) {
  if (!host_ || !host_->HasTab()) return;
  const std::string text = FindText();
  if (text.empty()) return;
  if (text != searched_ || !SearchIsCurrent() || steps_.total <= 0) {
    FreshSearch(text);
    return;
  }
  host_->FindStep(backwards);
  steps_ = FindSteps::Step(steps_, backwards);
  counter_text_ = FindSteps::CounterText(steps_);
  SetCounterShown(true);
}

bool PageBars::SearchIsCurrent() {
  return SameTab(searched_tab_, host_->TabToken()) && searched_url_ == host_->TabURL();
}

void PageBars::FollowTab() {
  if (!host_ || searched_.empty() || SearchIsCurrent()) return;
  searched_.clear();
  steps_ = {};
  SetCounterShown(false);
}

void PageBars::FreshSearch(const std::string& text) {
  searched_ = text;
  searched_tab_ = host_->TabToken();
  searched_url_ = host_->TabURL();
  steps_.total = -1;  // the counter keeps its text until the page has counted
  const int generation = ++generation_;
  std::weak_ptr<char> alive = alive_;
  host_->FindStart(text, [this, alive, generation](int total) {
    if (alive.expired() || generation != generation_) return;  // a later search took over
    FindCounted(total);
  });
}

void PageBars::FindCounted(int total) {
  if (searched_.empty()) return;
  steps_ = FindSteps::Counted(total);
  counter_text_ = FindSteps::CounterText(steps_);
  SetCounterShown(true);
  if (steps_.total > 0) return;
  shake_start_ = platform::MonotonicMicros();
  ShakeTick();
}

void PageBars::ShakeTick() {
  counter_.Invalidate();
  if (shake_start_ < 0) return;
  if ((platform::MonotonicMicros() - shake_start_) / 1000 >= FindSteps::kShakeMs) {
    shake_start_ = -1;
    return;
  }
  shake_timer_.Start(kShakeFrameMs, [this] { ShakeTick(); });
}

std::string PageBars::CounterShown() const { return counter_shown_ ? counter_text_ : ""; }

void PageBars::SetCounterShown(bool shown) {
  counter_shown_ = shown && !counter_text_.empty();
  if (!counter_shown_) {
    shake_start_ = -1;
    shake_timer_.Cancel();
  }
  if (!counter_.IsPlaced()) return;
  if (counter_shown_) {
    PlaceCounter();
    counter_.BringToFront();
  }
  counter_.SetVisible(counter_shown_);
  counter_.Invalidate();
}

void PageBars::PlaceCounter() {
  if (!host_) return;
  const platform::Rect page = host_->PageFrame();
  counter_.SetFrame({page.x + (page.width - kCounterWidth) / 2,
                     page.y + page.height - kCounterLift - kPillHeight - (kCounterHeight - kPillHeight) / 2,
                     kCounterWidth, kCounterHeight});
}

void PageBars::PaintCounter(platform::Graphics& g) {
  if (!counter_shown_) return;
  const int ms = shake_start_ < 0 ? FindSteps::kShakeMs
                                  : static_cast<int>((platform::MonotonicMicros() - shake_start_) / 1000);
  g.SetFont({});
  g.SetFontSize(13);
  g.SetBold(true);
  const double text_width = g.TextWidth(counter_text_);
  const double width = text_width + 32;
  const double x = (g.Width() - width) / 2 + FindSteps::ShakeOffset(ms);
  const double y = (g.Height() - kPillHeight) / 2;
  const double radius = kPillHeight / 2.0;
  const bool dark = Theme::IsDark();
  // A soft shadow below, then the pill with its hairline edge.
  for (int i = 1; i <= 3; ++i) {
    g.SetColor(platform::Color::Hex(0x000000, static_cast<int>((dark ? 40 : 18) / i)));
    g.FillRoundRect(x - i, y + 4 + i, width + 2 * i, kPillHeight + i, radius + i);
  }
  g.SetColor(Theme::P(platform::Color::Hex(0xFFFFFF, 240), platform::Color::Hex(0x2C2C2E, 240)));
  g.FillRoundRect(x, y, width, kPillHeight, radius);
  g.SetPenWidth(0.5);
  g.SetColor(Theme::P(platform::Color::Hex(0x000000, 31), platform::Color::Hex(0xFFFFFF, 41)));
  g.StrokeRoundRect(x, y, width, kPillHeight, radius);
  g.SetColor(Theme::P(platform::Color::Hex(0x1D1D1F), platform::Color::Hex(0xF5F5F7)));
  g.DrawText(counter_text_, x + 16, y + (kPillHeight + g.TextAscent() - 3) / 2 + 1);
}

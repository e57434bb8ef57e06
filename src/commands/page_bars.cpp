#include "commands/page_bars.h"

#include <array>
#include <cmath>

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

constexpr int kCounterLift = 26;  // from the page's bottom to the pill's
constexpr int kPillHeight = 30;
constexpr double kCounterFontSize = 13;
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
  counter_.PlaceIn(window, {0, 0, 100, kPillHeight});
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
  window_->LayoutTabs();
  if (show) {
    FocusFind();
    reselect_ = !FindText().empty();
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
  // Shown again, the field is selected once the page has answered, and the
  // desktop keeps one selection: a selection of the page's still on its way
  // to the desktop then would take the page's match away. One search selects
  // and marks, so the page's own comes after the answer.
  host_->FindStart(text, !reselect_, [this, alive, generation](int total) {
    if (alive.expired() || generation != generation_) return;  // a later search took over
    FindCounted(total);
  });
}

void PageBars::FindCounted(int total) {
  if (searched_.empty()) return;
  // The page's selection of the first match takes the field's selection
  // away: the text shown again is selected again, so that typing replaces it.
  if (reselect_ && c_.find_field.HasFocus() && FindText() == searched_) c_.find_field.SelectAll();
  reselect_ = false;
  steps_ = FindSteps::Counted(total);
  counter_text_ = FindSteps::CounterText(steps_);
  SetCounterShown(true);
  if (steps_.total > 0) return;
  shake_start_ = platform::MonotonicMicros();
  ShakeTick();
}

void PageBars::ShakeTick() {
  if (shake_start_ < 0) return;
  if ((platform::MonotonicMicros() - shake_start_) / 1000 >= FindSteps::kShakeMs) shake_start_ = -1;
  if (counter_shown_) PlaceCounter();
  // The page does not paint again by itself where the moving counter was.
  if (host_) host_->RepaintPage();
  if (shake_start_ >= 0) shake_timer_.Start(kShakeFrameMs, [this] { ShakeTick(); });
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

// The counter's canvas is the pill itself: nothing of it lies over the page
// but the pill, and the shake moves the canvas.
void PageBars::PlaceCounter() {
  if (!host_) return;
  const platform::Rect page = host_->PageFrame();
  const int width = static_cast<int>(
      std::ceil(platform::MeasureText(counter_text_, platform::Font{"", kCounterFontSize, true, false}).width)) + 32;
  const int ms = shake_start_ < 0 ? FindSteps::kShakeMs
                                  : static_cast<int>((platform::MonotonicMicros() - shake_start_) / 1000);
  const int shake = static_cast<int>(std::lround(FindSteps::ShakeOffset(ms)));
  counter_.SetFrame({page.x + (page.width - width) / 2 + shake, page.y + page.height - kCounterLift - kPillHeight,
                     width, kPillHeight});
}

void PageBars::PaintCounter(platform::Graphics& g) {
  if (!counter_shown_) return;
  g.SetFont(platform::Font{"", kCounterFontSize, true, false});
  const double width = g.Width(), height = g.Height(), radius = height / 2;
  g.SetColor(Theme::P(platform::Color::Hex(0xFFFFFF, 235), platform::Color::Hex(0x2C2C2E, 240)));
  g.FillRoundRect(0, 0, width, height, radius);
  g.SetPenWidth(1);
  g.SetColor(Theme::P(platform::Color::Hex(0x000000, 40), platform::Color::Hex(0xFFFFFF, 48)));
  g.StrokeRoundRect(0.5, 0.5, width - 1, height - 1, radius - 0.5);
  g.SetColor(Theme::P(platform::Color::Hex(0x1D1D1F), platform::Color::Hex(0xF5F5F7)));
  const double text = g.TextWidth(counter_text_);
  g.DrawText(counter_text_, (width - text) / 2, (height + g.TextAscent()) / 2 - 2);
}

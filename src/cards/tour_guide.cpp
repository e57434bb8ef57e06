#include "cards/tour_guide.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cards/tour.h"
#include "core/text.h"
#include "platform/graphics.h"
#include "platform/window_style.h"

namespace {

constexpr int kTickMs = 16;
constexpr double kMoveSeconds = 0.42;
constexpr double kPulseSeconds = 1.7;
constexpr int kCardWidth = 404;

double SecondsSince(std::int64_t micros) {
  return static_cast<double>(platform::MonotonicMicros() - micros) / 1e6;
}

}  // namespace

void TourGuide::Start() {
  if (host_.TourWindowGone()) return;
  if (card_) {
    card_->Present();
    return;
  }
  steps_ = Tour::Steps();
  if (steps_.empty()) return;
  TourWindow* card = TourWindow::Make();
  card->Owner = this;
  card_ = card;
  first_ = true;
  ring_a_ = 0;
  ring_a_to_ = 0;
  has_target_ = false;
  pulse_start_ = platform::MonotonicMicros();
  host_.ShowTourLayer(true);
  host_.AttachTourCard(card);
  card->Present();
  Show(0);
}

void TourGuide::Reshow() {
  if (card_) Show(index_);
}

void TourGuide::Show(int n) {
  if (!card_ || steps_.empty()) return;
  index_ = std::clamp(n, 0, static_cast<int>(steps_.size()) - 1);
  const std::vector<std::string> fields = Text::Split(steps_[static_cast<std::size_t>(index_)], '|');
  if (fields.size() < 3) return;
  std::string text = fields[2];

  has_target_ = false;
  if (const std::optional<platform::Rect> spot = host_.TourTarget(fields[0], text)) SetTarget(*spot);

  const platform::Rect win = host_.TourOrigin();
  int x = win.x + (win.width - kCardWidth) / 2;
  int y = win.y + 150;
  if (has_target_) {
    x = win.x + static_cast<int>(target_.x + target_.w / 2) - kCardWidth / 2;
    y = win.y + static_cast<int>(target_.y + target_.h) + 22;
  }
  x = Tour::ClampCardX(x, win.x, win.width, kCardWidth);

  card_->SetStep(index_ + 1, static_cast<int>(steps_.size()), fields[1], text);

  if (first_) {
    card_fx_ = x;
    card_fy_ = y + 16;
  } else {
    const platform::Rect card = card_->ContentFrame();
    card_fx_ = card.x;
    card_fy_ = card.y;
  }
  card_tx_ = x;
  card_ty_ = y;

  if (has_target_) {
    if (ring_a_to_ < 0.5) ring_ = target_;  // a ring that was hidden appears in place
    ring_a_to_ = 1;
  } else {
    ring_a_to_ = 0;
  }
  from_ = ring_;
  ring_a_from_ = ring_a_;
  anim_start_ = platform::MonotonicMicros();
  if (!ticking_) {
    ticking_ = true;
    timer_.Start(kTickMs, [this] { Tick(); });
  }
}

void TourGuide::SetTarget(const platform::Rect& r) {
  target_ = {static_cast<double>(r.x - 5), static_cast<double>(r.y - 3), static_cast<double>(r.width + 10),
             static_cast<double>(r.height + 6)};
  has_target_ = true;
}

void TourGuide::Tick() {
  if (host_.TourWindowGone()) return;
  if (!card_) {
    ticking_ = false;
    return;
  }
  const double t = std::min(1.0, SecondsSince(anim_start_) / kMoveSeconds);
  const double e = 1 - std::pow(1 - t, 3);
  ring_.x = from_.x + (target_.x - from_.x) * e;
  ring_.y = from_.y + (target_.y - from_.y) * e;
  ring_.w = from_.w + (target_.w - from_.w) * e;
  ring_.h = from_.h + (target_.h - from_.h) * e;
  ring_a_ = ring_a_from_ + (ring_a_to_ - ring_a_from_) * e;
  card_->MoveContentTo(static_cast<int>(std::lround(card_fx_ + (card_tx_ - card_fx_) * e)),
                       static_cast<int>(std::lround(card_fy_ + (card_ty_ - card_fy_) * e)));
  if (first_) {
    platform::WindowStyle::SetAlpha(card_, e);
    if (t >= 1) first_ = false;
  }
  card_->SetAnim(e);
  host_.RepaintTourLayer();
  timer_.Start(kTickMs, [this] { Tick(); });
}

void TourGuide::TourNext() {
  if (host_.TourWindowGone() || !card_) return;
  if (index_ >= static_cast<int>(steps_.size()) - 1)
    TourStop();
  else
    Show(index_ + 1);
}

void TourGuide::TourPrev() {
  if (host_.TourWindowGone() || !card_ || index_ <= 0) return;
  Show(index_ - 1);
}

void TourGuide::TourStop() {
  TourWindow* card = card_;
  TourClosed();
  if (card) card->Close();
}

void TourGuide::TourClosed() {
  card_ = nullptr;
  has_target_ = false;
  ring_a_ = 0;
  ring_a_to_ = 0;
  host_.ShowTourLayer(false);
  host_.RepaintTourLayer();
}

void TourGuide::PaintRing(platform::Graphics& g) const {
  const double a = ring_a_;
  if (a <= 0.01) return;
  const double f = std::fmod(SecondsSince(pulse_start_) / kPulseSeconds, 1.0);
  const double x = ring_.x, y = ring_.y, w = ring_.w, h = ring_.h;
  auto blue = [](double opacity) {
    return platform::Color::Hex(0x0A64D8, static_cast<int>(std::lround(255 * std::clamp(opacity, 0.0, 1.0))));
  };
  g.SetPenWidth(2);
  const double s = 3 + 9 * f;
  g.SetColor(blue(0.38 * (1 - f) * a));
  g.StrokeRoundRect(x - s, y - s, w + 2 * s, h + 2 * s, (11 + s) / 2);
  g.SetColor(blue(0.07 * a));
  g.FillRoundRect(x, y, w, h, 5.5);
  g.SetColor(blue(0.12 * a));
  g.StrokeRoundRect(x - 3, y - 3, w + 6, h + 6, 7);
  g.SetColor(blue(a));
  g.StrokeRoundRect(x, y, w, h, 5.5);
  g.SetPenWidth(1);
}

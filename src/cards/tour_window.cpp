#include "cards/tour_window.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "core/loc_window.h"
#include "platform/loop.h"
#include "platform/window_style.h"

namespace {

constexpr int kCardWidth = 404;
constexpr int kCardHeight = 236;
constexpr double kTextWidth = 344;  // the card's width less 30 px on each side

platform::Font UiFont(double size, bool bold = false) { return platform::Font{"", size, bold, false}; }

}  // namespace

TourWindow::TourWindow()
    : CardWindow({CardKit::InkPolicy::Theme, kClose, "Arrêter la visite", true}, "Visite guidée", kCardWidth,
                 kCardHeight) {
  SetMinimumSize(kCardWidth, 120);
}

TourWindow* TourWindow::Make() {
  auto* card = new TourWindow();
  card->Event_Opening();
  return card;
}

void TourWindow::Event_Opening() {
  // The tour's own frames on the main window fade the card in.
  OpenCard(false);
  TextAlpha = 0;
}

void TourWindow::Closing() {
  if (Owner) Owner->TourClosed();
}

void TourWindow::SetStep(int step, int total, const std::string& title, const std::string& text) {
  StepIndex = step;
  StepTotal = std::max(1, total);
  TitleText = title;
  TextAlpha = 0;
  BodyLines = CardKit::WrapLines(text, UiFont(13.5), kTextWidth);
  const int height = HeightFor(static_cast<int>(BodyLines.size()));
  if (ContentSize().height != height) Resize(kCardWidth, height);
  Stage.Invalidate();
}

platform::Rect TourWindow::ContentFrame() const {
  const platform::Rect window = Frame();
  const platform::Rect screen = Stage.ScreenFrame();
  // Until the card is on the screen the canvas reports its own frame.
  if (screen.x == 0 && screen.y == 0) return {window.x, window.y, screen.width, screen.height};
  // The margins around the content stay: take them once, not from two reads
  // of a window that may be moving.
  if (!margin_known_) {
    margin_known_ = true;
    margin_x_ = screen.x - window.x;
    margin_y_ = screen.y - window.y;
  }
  return {window.x + margin_x_, window.y + margin_y_, screen.width, screen.height};
}

void TourWindow::MoveContentTo(int x, int y) {
  ContentFrame();
  Move(x - margin_x_, y - margin_y_);
}

void TourWindow::SetAnim(double value) {
  TextAlpha = std::clamp(value, 0.0, 1.0);
  Stage.Invalidate();
}

int TourWindow::HitAt(int x, int y) const {
  const platform::Rect frame = Stage.Frame();
  return HitAt(x, y, frame.width, frame.height, StepIndex);
}

int TourWindow::HitAt(int x, int y, int width, int height, int step) {
  if (x >= width - 44 && x <= width - 14 && y >= 12 && y <= 42) return kClose;
  if (y >= height - 60 && y <= height - 26) {
    if (x >= width - 142 && x <= width - 30) return kNext;
    if (step >= 2 && x >= 22 && x <= 134) return kPrevious;
  }
  return kNone;
}

void TourWindow::Act(int id) {
  if (!Owner || Closed) return;
  if (id == kClose)
    Owner->TourStop();
  else if (id == kPrevious)
    Owner->TourPrev();
  else if (id == kNext)
    Owner->TourNext();
}

double TourWindow::ProgressWidth(int step, int total) {
  return std::max(6.0, step * 72.0 / std::max(1, total));
}

bool TourWindow::Event_KeyDown(const platform::KeyEvent& key) {
  int id = kNone;
  if (key.key == "Escape")
    id = kClose;
  else if (key.key == "Right" || key.key == "Return" || key.key == "KP_Enter")
    id = kNext;
  else if (key.key == "Left")
    id = kPrevious;  // the owner refuses to go back from the first step
  else
    return false;
  Act(id);
  return true;
}

void TourWindow::PaintStage(platform::Graphics& g) {
  const double w = g.Width();
  const double h = g.Height();
  const double a = TextAlpha;
  const double sink = (1 - a) * 9;

  g.SetColor(Ink(255, 255, 255, 0.34));
  g.FillRect(0, 0, w, h);

  // Counter and progress.
  const std::string counter =
      Loc::F("ÉTAPE {1} SUR {2}", std::to_string(StepIndex), std::to_string(StepTotal));
  g.SetFont(UiFont(10.5, true));
  g.SetColor(Ink(110, 110, 118, a));
  g.DrawText(counter, 30, 38 + sink);
  g.SetFont(UiFont(10.5));
  const double x0 = 30 + g.TextWidth(counter) + 14;
  g.SetColor(Ink(120, 120, 128, 0.2));
  g.FillRoundRect(x0, 33, 72, 4, 2);
  g.SetColor(Ink(10, 100, 216, 1));
  g.FillRoundRect(x0, 33, ProgressWidth(StepIndex, StepTotal), 4, 2);

  // Close disc.
  g.SetColor(Ink(120, 120, 128, HoverId == kClose ? 0.22 : 0.13));
  g.FillOval(w - 40, 16, 22, 22);
  g.SetPenWidth(1.5);
  g.SetColor(Ink(90, 90, 98, 0.9));
  g.DrawLine(w - 32.5, 23.5, w - 25.5, 30.5);
  g.DrawLine(w - 32.5, 30.5, w - 25.5, 23.5);
  g.SetPenWidth(1);

  // Title and text.
  // A long title (some languages' are) is set smaller rather than run off the card.
  double title_size = 21;
  g.SetFont(UiFont(title_size, true));
  while (title_size > 14 && g.TextWidth(TitleText) > w - 60) g.SetFont(UiFont(title_size -= 0.5, true));
  g.SetColor(Ink(29, 29, 31, a));
  g.DrawText(TitleText, 30, 76 + sink);
  g.SetFont(UiFont(13.5));
  g.SetColor(Ink(60, 60, 67, 0.92 * a));
  for (std::size_t i = 0; i < BodyLines.size(); ++i)
    g.DrawText(BodyLines[i], 30, 104 + sink + 20.0 * static_cast<double>(i));

  // Button row.
  const double c = h - 60;
  if (StepIndex >= 2) {
    if (HoverId == kPrevious) {
      g.SetColor(Ink(120, 120, 128, 0.14));
      g.FillRoundRect(20, c, 108, 34, 8.5);
    }
    g.SetFont(UiFont(13));
    g.SetColor(Ink(10, 100, 216, 1));
    g.DrawText(Loc::T("‹  Précédent"), 34, c + 22);
  }
  const platform::Color fill = PressId == kNext   ? platform::Color::RGB(10, 79, 168)
                               : HoverId == kNext ? platform::Color::RGB(30, 120, 232)
                                                  : platform::Color::RGB(10, 100, 216);
  g.SetColor(fill);
  g.FillRoundRect(w - 142, c, 112, 34, 8.5);
  const std::string caption = Loc::T(StepIndex >= StepTotal ? "Terminer" : "Suivant");
  g.SetFont(UiFont(13, true));
  g.SetColor(platform::Color::RGB(255, 255, 255));
  g.DrawText(caption, w - 142 + (112 - g.TextWidth(caption)) / 2, c + 22);
}

// The guided tour on a main window: a pulsing ring on the tour layer around
// the control a step explains, and the tour card floating below it. Ring and
// card move together in 16 ms frames over 0.42 s after every step shown.
#include <algorithm>
#include <cmath>
#include <utility>

#include "cards/tour.h"
#include "cards/tour_window.h"
#include "commands/page_bars.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/graphics.h"
#include "platform/window_style.h"
#include "window/main_window.h"
#include "window/window_parts.h"

namespace {

constexpr int kTickMs = 16;
constexpr double kMoveSeconds = 0.42;
constexpr double kPulseSeconds = 1.7;
constexpr int kCardWidth = 404;

double SecondsSince(std::int64_t micros) {
  return static_cast<double>(platform::MonotonicMicros() - micros) / 1e6;
}

}  // namespace

void MainWindow::StartTour() {
  if (WindowClosed) return;
  if (TourWin) {
    TourWin->Present();
    return;
  }
  TourSteps = Tour::Steps();
  if (TourSteps.empty()) return;
  TourWindow* card = TourWindow::Make();
  card->Owner = this;
  TourWin = card;
  TourFirst = true;
  TourRingA = 0;
  TourRingATo = 0;
  TourHasRect = false;
  TourPulseStart = platform::MonotonicMicros();
  TourLayer.SetVisible(true);
  platform::WindowStyle::AttachCard(card, this);
  card->Present();
  TourShow(0);
}

platform::Rect MainWindow::TourOrigin() const {
  // The content area's place on the screen, read from a view in it when it is on screen.
  const platform::Rect inner = TabBar.Frame();
  const platform::Rect screen = TabBar.ScreenFrame();
  if (TabBar.IsVisible() && (screen.x != inner.x || screen.y != inner.y))
    return {screen.x - inner.x, screen.y - inner.y, ContentSize().width, ContentSize().height};
  const platform::Rect frame = Frame();
  return {frame.x, frame.y, ContentSize().width, ContentSize().height};
}

void MainWindow::TourShow(int n) {
  if (!TourWin || TourSteps.empty()) return;
  TourIndex = std::clamp(n, 0, static_cast<int>(TourSteps.size()) - 1);
  const std::vector<std::string> fields = Text::Split(TourSteps[static_cast<std::size_t>(TourIndex)], '|');
  if (fields.size() < 3) return;
  const std::string& key = fields[0];
  std::string text = fields[2];

  TourHasRect = false;
  auto ring = [this](const platform::View& v, int dx, int dy, int dw, int dh) {
    const platform::Rect r = v.Frame();
    SetTourRect(r.x + dx, r.y + dy, r.width + dw, r.height + dh);
  };
  const std::pair<const char*, const platform::View*> plain[] = {
      {"home", &HomeButton}, {"lock", &SecurityIcon},       {"reload", &ReloadButton}, {"star", &FavStar},
      {"favhub", &FavHub},   {"downloads", &DownloadsIcon}, {"more", &MoreButton}};
  for (const auto& [word, view] : plain)
    if (Text::EqualsNoCase(key, word)) ring(*view, 0, 0, 0, 0);
  if (Text::EqualsNoCase(key, "tabs")) {
    ring(TabBar, 70, 4, -80, -8);
  } else if (Text::EqualsNoCase(key, "back")) {
    const platform::Rect back = BackButton.Frame();
    const platform::Rect forward = ForwardButton.Frame();
    SetTourRect(back.x, back.y, forward.x + forward.width - back.x, back.height);
  } else if (Text::EqualsNoCase(key, "address")) {
    ring(AddressField, -4, -3, 8, 6);
  } else if (Text::EqualsNoCase(key, "favbar")) {
    if (Settings::ShowFavBar)
      ring(FavBar, 2, 1, -14, -3);
    else
      text += " La barre est actuellement masquée : affichez-la depuis le menu Présentation.";
  } else if (Text::EqualsNoCase(key, "pdf")) {
    if (parts_->Bars().PdfShown())
      ring(PdfBar, 4, 2, -8, -4);
    else
      text += Loc::T(" Ouvrez un PDF pour voir cette barre d'outils.");
  } else if (Text::EqualsNoCase(key, "devmenu")) {
    if (!Settings::ShowDevMenu)
      text += Loc::T(" Il est actuellement masqué : activez-le dans les Préférences.");
  }

  const platform::Rect win = TourOrigin();
  int x = win.x + (win.width - kCardWidth) / 2;
  int y = win.y + 150;
  if (TourHasRect) {
    x = win.x + static_cast<int>(TourTX + TourTW / 2) - kCardWidth / 2;
    y = win.y + static_cast<int>(TourTY + TourTH) + 22;
  }
  x = Tour::ClampCardX(x, win.x, win.width, kCardWidth);

  TourWin->SetStep(TourIndex + 1, static_cast<int>(TourSteps.size()), fields[1], text);

  if (TourFirst) {
    TourCardFX = x;
    TourCardFY = y + 16;
  } else {
    const platform::Rect card = TourWin->ContentFrame();
    TourCardFX = card.x;
    TourCardFY = card.y;
  }
  TourCardTX = x;
  TourCardTY = y;

  if (TourHasRect) {
    if (TourRingATo < 0.5) {
      TourRX = TourTX;
      TourRY = TourTY;
      TourRW = TourTW;
      TourRH = TourTH;
    }
    TourRingATo = 1;
  } else {
    TourRingATo = 0;
  }
  TourFromRX = TourRX;
  TourFromRY = TourRY;
  TourFromRW = TourRW;
  TourFromRH = TourRH;
  TourRingAFrom = TourRingA;
  TourAnimStart = platform::MonotonicMicros();
  if (!TourTickRunning) {
    TourTickRunning = true;
    tour_timer_.Start(kTickMs, [this] { TourTick(); });
  }
}

void MainWindow::SetTourRect(int x, int y, int w, int h) {
  TourTX = x - 5;
  TourTY = y - 3;
  TourTW = w + 10;
  TourTH = h + 6;
  TourHasRect = true;
}

void MainWindow::TourTick() {
  if (WindowClosed) return;
  if (!TourWin) {
    TourTickRunning = false;
    return;
  }
  const double t = std::min(1.0, SecondsSince(TourAnimStart) / kMoveSeconds);
  const double e = 1 - std::pow(1 - t, 3);
  TourRX = TourFromRX + (TourTX - TourFromRX) * e;
  TourRY = TourFromRY + (TourTY - TourFromRY) * e;
  TourRW = TourFromRW + (TourTW - TourFromRW) * e;
  TourRH = TourFromRH + (TourTH - TourFromRH) * e;
  TourRingA = TourRingAFrom + (TourRingATo - TourRingAFrom) * e;
  TourWin->MoveContentTo(static_cast<int>(std::lround(TourCardFX + (TourCardTX - TourCardFX) * e)),
                static_cast<int>(std::lround(TourCardFY + (TourCardTY - TourCardFY) * e)));
  if (TourFirst) {
    platform::WindowStyle::SetAlpha(TourWin, e);
    if (t >= 1) TourFirst = false;
  }
  TourWin->SetAnim(e);
  TourLayer.Invalidate();
  tour_timer_.Start(kTickMs, [this] { TourTick(); });
}

void MainWindow::TourNext() {
  if (WindowClosed || !TourWin) return;
  if (TourIndex >= static_cast<int>(TourSteps.size()) - 1)
    TourStop();
  else
    TourShow(TourIndex + 1);
}

void MainWindow::TourPrev() {
  if (WindowClosed || !TourWin || TourIndex <= 0) return;
  TourShow(TourIndex - 1);
}

void MainWindow::TourStop() {
  TourWindow* card = TourWin;
  TourClosed();
  if (card) card->Close();
}

void MainWindow::TourClosed() {
  TourWin = nullptr;
  TourHasRect = false;
  TourRingA = 0;
  TourRingATo = 0;
  TourLayer.SetVisible(false);
  TourLayer.Invalidate();
}

void MainWindow::TourLayer_Paint(platform::Graphics& g) {
  const double a = TourRingA;
  if (a <= 0.01) return;
  const double f = std::fmod(SecondsSince(TourPulseStart) / kPulseSeconds, 1.0);
  const double x = TourRX, y = TourRY, w = TourRW, h = TourRH;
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

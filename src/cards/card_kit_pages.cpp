// Pieces that the task wizards' pages share: the emblem, list rows, switch
// cards, the note, the progress ring with its steps, and the done and alert
// badges. Colours go through the card's ink, so they follow its policy.
#include <algorithm>
#include <cmath>

#include "cards/card_kit.h"
#include "core/loc.h"
#include "core/percent.h"
#include "theme/theme.h"

namespace {

constexpr double kPi = 3.14159265;

platform::Font UiFont(double size) { return platform::Font{"", size, false, false}; }

double Radians(double degrees) { return degrees * kPi / 180; }

constexpr CardKit::Rgb kSecondary{110, 110, 120};
constexpr CardKit::Rgb kAccent{10, 100, 216};
constexpr CardKit::Rgb kGreen{52, 199, 89};
constexpr CardKit::Rgb kOrange{255, 159, 10};
constexpr CardKit::Rgb kNeutral{120, 120, 128};

}  // namespace

void CardKit::DrawEmblemDisc(platform::Graphics& g, double cx, double cy, const Rgb (&dots)[3], double a) const {
  const double t = Now();
  g.SetColor(Ink(kAccent.r, kAccent.g, kAccent.b, 0.1 * a));
  g.FillOval(cx - 34, cy - 34, 68, 68);
  for (int i = 0; i < 3; ++i) {
    const double angle = 1.1 * t + 2.0944 * i;
    g.SetColor(Ink(dots[i].r, dots[i].g, dots[i].b, a));
    g.FillOval(cx + 33 * std::cos(angle) - 5, cy + 33 * std::sin(angle) - 5, 10, 10);
  }
  g.SetColor(Ink(kAccent.r, kAccent.g, kAccent.b, a));
  g.FillOval(cx - 21, cy - 21, 42, 42);
}

void CardKit::DrawEmblem(platform::Graphics& g, double dx, const Rgb (&dots)[3], bool up, double a) const {
  const double cx = 68 + dx;
  DrawEmblemDisc(g, cx, 92, dots, a);
  g.SetColor(Fixed(255, 255, 255, a));
  g.SetPenWidth(2.6);
  g.DrawLine(cx, 83, cx, 97);
  const double tip = up ? 83 : 97, wing = up ? 89 : 91;
  g.DrawLine(cx - 6, wing, cx, tip);
  g.DrawLine(cx + 6, wing, cx, tip);
  g.DrawLine(cx - 8, 103, cx + 8, 103);
  g.SetPenWidth(1);
}

void CardKit::DrawChoiceRow(platform::Graphics& g, int page, const ChoiceRow& row, double x, double y, double w,
                            double a) {
  if (row.selected)
    g.SetColor(Ink(kAccent.r, kAccent.g, kAccent.b, 0.12 * a));
  else
    g.SetColor(RowFill((HoverId == row.id ? 0.85 : 0.6) * a));
  g.FillRoundRect(x, y, w, 56, 7.5);
  if (row.selected) {
    g.SetPenWidth(1.6);
    g.SetColor(Ink(kAccent.r, kAccent.g, kAccent.b, a));
    g.StrokeRoundRect(x + 0.8, y + 0.8, w - 1.6, 54.4, 7.5);
    g.SetPenWidth(1);
  }
  g.SetColor(Fixed(row.tile.r, row.tile.g, row.tile.b, a));
  g.FillRoundRect(x + 12, y + 10, 36, 36, 5.5);
  if (row.letter == "HTML" || row.letter == "CSV") {
    const double label = row.letter == "HTML" ? 31 : 24;  // fixed widths, whatever the font
    WhiteText(g, row.letter, x + 12 + (36 - label) / 2, y + 33, 9.5, true, false, a);
  } else {
    WhiteText(g, row.letter, x + 30, y + 34, 17, true, true, a);
  }
  T(g, row.name, x + 62, y + 25, 14.5, true, kTitleInk.r, kTitleInk.g, kTitleInk.b, a);
  T(g, row.detail, x + 62, y + 43, 12, false, kSecondary.r, kSecondary.g, kSecondary.b, a);
  const double right = x + w;
  if (row.chevron) {
    T(g, "›", right - 28, y + 35, 22, false, 140, 140, 150, a);
  } else if (row.selected) {
    g.SetColor(Ink(kAccent.r, kAccent.g, kAccent.b, a));
    g.FillOval(right - 36, y + 18, 20, 20);
    DrawCheck(g, right - 26, y + 28, 0.33, 1, 255, 255, 255, a);
  } else {
    g.SetPenWidth(1.5);
    g.SetColor(Ink(kNeutral.r, kNeutral.g, kNeutral.b, 0.35 * a));
    g.StrokeOval(right - 36, y + 18, 20, 20);
    g.SetPenWidth(1);
  }
  if (page == StepNo) AddHit(row.id, x, y, w, 56);
}

void CardKit::DrawSwitchCard(platform::Graphics& g, int page, const SwitchCard& card, double x, double y,
                             double w, double a) {
  g.SetColor(RowFill(0.62 * a));
  g.FillRoundRect(x, y, w, 76, 8);
  const double f = card.fade * a;
  const Rgb tile = card.history ? Rgb{10, 132, 255} : kOrange;
  g.SetColor(Fixed(tile.r, tile.g, tile.b, f));
  g.FillRoundRect(x + 16, y + 16, 44, 44, 6.5);
  if (card.history) {
    g.SetColor(Fixed(255, 255, 255, f));
    g.SetPenWidth(2.4);
    g.StrokeOval(x + 27, y + 27, 22, 22);
    g.DrawLine(x + 38, y + 38, x + 38, y + 31);
    g.DrawLine(x + 38, y + 38, x + 43, y + 41);
    g.SetPenWidth(1);
  } else {
    WhiteText(g, "★", x + 38, y + 46, 24, true, true, f);
  }
  T(g, card.title, x + 76, y + 33, 15, true, kTitleInk.r, kTitleInk.g, kTitleInk.b, f);
  T(g, card.detail, x + 76, y + 53, 12.5, false, kSecondary.r, kSecondary.g, kSecondary.b, f);
  DrawSwitch(g, x + w - 70, y + 23, card.position, f);
  if (page == StepNo && card.clickable) AddHit(card.id, x, y, w, 76);
}

void CardKit::DrawInfoNote(platform::Graphics& g, double x, double width, const std::string& text,
                           double a) const {
  g.SetColor(Ink(kNeutral.r, kNeutral.g, kNeutral.b, 0.2 * a));
  g.FillOval(x, 338, 18, 18);
  TC(g, "i", x + 9, 352, 12, true, kSubtitleInk.r, kSubtitleInk.g, kSubtitleInk.b, a);
  const std::vector<std::string> lines = WrapLines(text, UiFont(12), width - 32);
  for (std::size_t k = 0; k < lines.size(); ++k)
    T(g, lines[k], x + 28, 351 + 17.0 * static_cast<double>(k), 12, false, kSecondary.r, kSecondary.g,
      kSecondary.b, a);
}

void CardKit::DrawTaskProgress(platform::Graphics& g, double dx, double a) const {
  const double W = g.Width();
  const double cx = W / 2 + dx;
  const double t = Now();
  auto dot = [&](double degrees) {
    const double angle = Radians(degrees - 90);
    g.FillOval(cx + 62 * std::cos(angle) - 4.5, 232 + 62 * std::sin(angle) - 4.5, 9, 9);
  };
  g.SetColor(Ink(kNeutral.r, kNeutral.g, kNeutral.b, 0.16 * a));
  for (int d = 0; d <= 356; d += 4) dot(d);
  g.SetColor(Ink(kAccent.r, kAccent.g, kAccent.b, a));
  const int reach = static_cast<int>(360 * std::clamp(Ring, 0.0, 1.0));
  for (int d = 0; d <= reach; d += 2) dot(d);
  if (Running) {
    g.SetColor(Fixed(255, 255, 255, 0.9 * a));
    g.FillOval(cx + 62 * std::cos(3.2 * t) - 2.5, 232 + 62 * std::sin(3.2 * t) - 2.5, 5, 5);
  }
  TC(g, Percent::Of(std::lround(100 * Ring)), cx, 242, 30, true, kTitleInk.r, kTitleInk.g, kTitleInk.b, a);

  const double x0 = (W - 380) / 2 + dx;
  for (std::size_t j = 0; j < TaskState.size() && j < TaskText.size(); ++j) {
    const double y0 = 342 + 34.0 * static_cast<double>(j);
    const double mx = x0 + 11, my = y0 + 11;
    const int state = TaskState[j];
    if (state == kDone) {
      g.SetColor(Ink(kGreen.r, kGreen.g, kGreen.b, a));
      g.FillOval(x0, y0, 22, 22);
      DrawCheck(g, mx, my, 0.36, 1, 255, 255, 255, a);
    } else if (state == kFailed) {
      g.SetColor(Ink(kOrange.r, kOrange.g, kOrange.b, a));
      g.FillOval(x0, y0, 22, 22);
      WhiteText(g, "–", mx, y0 + 16, 14, true, true, a);
    } else if (state == kRunning) {
      g.SetPenWidth(2);
      const int turn = static_cast<int>(14 * t);
      for (int k = 0; k < 12; ++k) {
        const int s = ((turn - k + 120) % 12 + 12) % 12;
        g.SetColor(Ink(90, 90, 98, (1 - s / 12.0) * a));
        const double angle = Radians(30.0 * k - 90);
        g.DrawLine(mx + 5 * std::cos(angle), my + 5 * std::sin(angle), mx + 10 * std::cos(angle),
                   my + 10 * std::sin(angle));
      }
      g.SetPenWidth(1);
    } else {
      g.SetPenWidth(1.5);
      g.SetColor(Ink(kNeutral.r, kNeutral.g, kNeutral.b, 0.3 * a));
      g.StrokeOval(x0 + 1, y0 + 1, 20, 20);
      g.SetPenWidth(1);
    }
    // A step still to come is paler; in the dark look less so, or it would not read on the card.
    const double waiting = GetPolicy().ink == InkPolicy::Theme ? 0.5 + 0.2 * Theme::FadeMix() : 0.5;
    T(g, TaskText[j], x0 + 36, y0 + 16, 13.5, state == kRunning, kTitleInk.r, kTitleInk.g, kTitleInk.b,
      state == kWaiting ? waiting * a : a);
  }
}

void CardKit::DrawDoneBadge(platform::Graphics& g, double cx, double a) const {
  const double e = Now() - DoneStart;
  const double r = (e - 0.3) / 0.9;
  if (DoneStart > 0 && r > 0 && r < 1) {
    const double radius = 48 + 22 * r;
    g.SetPenWidth(2);
    g.SetColor(Ink(kGreen.r, kGreen.g, kGreen.b, 0.4 * (1 - r) * a));
    g.StrokeOval(cx - radius, 150 - radius, 2 * radius, 2 * radius);
    g.SetPenWidth(1);
  }
  const double s = std::min(e / 0.45, 1.0) - 1;
  const double R = 46 * (1 + 2.70158 * s * s * s + 1.70158 * s * s);
  if (R <= 0) return;
  g.SetColor(Ink(kGreen.r, kGreen.g, kGreen.b, a));
  g.FillOval(cx - R, 150 - R, 2 * R, 2 * R);
  g.SetColor(Fixed(255, 255, 255, 0.16 * a));
  g.FillOval(cx - R + 0.12 * R, 150 - R + 0.06 * R, 1.76 * R, 0.9 * R);
  if (R > 2) {
    g.SetColor(Ink(48, 192, 85, a));
    g.FillOval(cx - R + 2, 150 - R + 2, 2 * R - 4, 2 * R - 4);
  }
  DrawCheck(g, cx, 150, 1.15, std::clamp((e - 0.22) / 0.5, 0.0, 1.0), 255, 255, 255, a);
}

void CardKit::DrawAlertBadge(platform::Graphics& g, double cx, double a) const {
  g.SetColor(Ink(kOrange.r, kOrange.g, kOrange.b, a));
  g.FillOval(cx - 46, 150 - 46, 92, 92);
  g.SetColor(Fixed(255, 255, 255, a));
  g.FillRoundRect(cx - 4, 126, 8, 30, 2);
  g.FillOval(cx - 5, 162, 10, 10);
}

void CardKit::DrawFailureText(platform::Graphics& g, double cx, double width, const std::string& message,
                              const std::string& detail, std::size_t max_detail, double a) const {
  const std::vector<std::string> lines = WrapLines(message, UiFont(13.5), width - 30);
  for (std::size_t i = 0; i < lines.size(); ++i)
    TC(g, lines[i], cx, 294 + 21.0 * static_cast<double>(i), 13.5, false, kSummaryInk.r, kSummaryInk.g,
       kSummaryInk.b, a);
  if (detail.empty()) return;
  const std::vector<std::string> more = WrapLines(Loc::T("Détail : ") + detail, UiFont(13.5), width - 30);
  const double first = 294 + 21.0 * static_cast<double>(lines.size()) + 6;
  for (std::size_t i = 0; i < more.size() && i < max_detail; ++i)
    TC(g, more[i], cx, first + 16.0 * static_cast<double>(i), 11, false, kDetailInk.r, kDetailInk.g,
       kDetailInk.b, a);
}

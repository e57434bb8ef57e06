// The card kit's drawing primitives: colours with an opacity, one-line texts,
// word wrapping, pill buttons, headings, switches and tick marks.
#include <algorithm>
#include <cmath>

#include "cards/card_kit.h"
#include "platform/appearance.h"
#include "theme/theme_palette.h"

namespace {

platform::Font UiFont(double size, bool bold) { return platform::Font{"", size, bold, false}; }

// The tick mark's three points for a scale of 1, y downward.
constexpr double kP0x = -16, kP0y = 2, kP1x = -5, kP1y = 13, kP2x = 17, kP2y = -11;

}  // namespace

int CardKit::Transparency(double opacity) {
  opacity = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
  return 255 - static_cast<int>(std::lround(255.0 * opacity));
}

platform::Color CardKit::UpdateDark(int red, int green, int blue) {
  if (red < 70 && green < 70 && blue < 70) return platform::Color::RGB(245, 245, 247);
  if (red >= 85 && red <= 112 && std::abs(red - green) <= 10) return platform::Color::RGB(172, 172, 182);
  struct Pair {
    int r, g, b, dr, dg, db;
  };
  static constexpr Pair kPairs[] = {{10, 100, 217, 105, 172, 255},
                                    {10, 100, 216, 10, 132, 255},
                                    {30, 120, 232, 64, 156, 255},
                                    {8, 79, 165, 0, 112, 230}};
  for (const Pair& p : kPairs)
    if (red == p.r && green == p.g && blue == p.b) return platform::Color::RGB(p.dr, p.dg, p.db);
  return platform::Color::RGB(red, green, blue);
}

platform::Color CardKit::Ink(int red, int green, int blue, double opacity) const {
  switch (policy_.ink) {
    case InkPolicy::Theme:
      return Theme::InkFor(red, green, blue, opacity);
    case InkPolicy::Update:
      if (platform::AppDrawsDark()) {
        const platform::Color dark = UpdateDark(red, green, blue);
        return platform::Color::RGB(dark.Red(), dark.Green(), dark.Blue(), Transparency(opacity));
      }
      break;
    case InkPolicy::Plain:
      break;
  }
  return platform::Color::RGB(red, green, blue, Transparency(opacity));
}

platform::Color CardKit::PanelInk(double opacity) const {
  if (platform::AppDrawsDark()) return Ink(0, 0, 0, 0.35 * opacity);
  return Ink(255, 255, 255, opacity);
}

platform::Color CardKit::Fixed(int red, int green, int blue, double opacity) {
  return platform::Color::RGB(red, green, blue, Transparency(opacity));
}

platform::Color CardKit::RowFill(double opacity) const {
  if (policy_.ink != InkPolicy::Theme) return Ink(255, 255, 255, opacity);
  // A row as opaque as the light look's over a dark card would be a light slab under light text.
  constexpr double kDarkShare = 0.16;
  return Theme::Mix(Fixed(255, 255, 255, opacity), Fixed(255, 255, 255, kDarkShare * opacity));
}

void CardKit::WhiteText(platform::Graphics& g, const std::string& text, double x, double y, double size, bool bold,
                        bool centred, double opacity) const {
  g.SetFont(UiFont(size, bold));
  g.SetColor(Fixed(255, 255, 255, opacity));
  g.DrawText(text, centred ? x - g.TextWidth(text) / 2 : x, y);
  g.SetBold(false);
}

void CardKit::T(platform::Graphics& g, const std::string& text, double x, double y, double size, bool bold,
                int red, int green, int blue, double opacity) const {
  g.SetFont(UiFont(size, bold));
  g.SetColor(Ink(red, green, blue, opacity));
  g.DrawText(text, x, y);
  g.SetBold(false);
}

void CardKit::TC(platform::Graphics& g, const std::string& text, double x, double y, double size, bool bold,
                 int red, int green, int blue, double opacity) const {
  g.SetFont(UiFont(size, bold));
  const double width = g.TextWidth(text);
  g.SetColor(Ink(red, green, blue, opacity));
  g.DrawText(text, x - width / 2, y);
  g.SetBold(false);
}

std::vector<std::string> CardKit::WrapLines(platform::Graphics& g, const std::string& text, double width) {
  return WrapLines(text, g.GetFont(), width);
}

std::vector<std::string> CardKit::WrapLines(const std::string& text, const platform::Font& font, double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  // Words at every space: a run of spaces gives empty words, which keep
  // their spaces inside a line and vanish at a break.
  while (true) {
    const std::size_t end = text.find(' ', start);
    const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && platform::MeasureText(candidate, font).width > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void CardKit::Btn(platform::Graphics& g, int page, int id, const std::string& caption, double x, double y,
                  double width, bool primary, bool enabled, double opacity) {
  if (page == StepNo && enabled) AddHit(id, x, y, width, 38);
  if (primary) {
    // A filled pill keeps its blue in the dark look, under its white caption, and darkens under the
    // pointer there rather than lightening; the update card has its own.
    auto fill = [&](int red, int green, int blue) {
      return policy_.ink == InkPolicy::Update ? Ink(red, green, blue, opacity) : Fixed(red, green, blue, opacity);
    };
    if (!enabled)
      g.SetColor(Ink(120, 120, 128, 0.22 * opacity));
    else if (id == PressId)
      g.SetColor(fill(8, 79, 165));
    else if (id == HoverId && policy_.ink == InkPolicy::Theme)
      g.SetColor(Theme::Mix(Fixed(30, 120, 232, opacity), Fixed(16, 90, 200, opacity)));
    else if (id == HoverId)
      g.SetColor(fill(30, 120, 232));
    else
      g.SetColor(fill(10, 100, 216));
    g.FillRoundRect(x, y, width, 38, 19);
    g.SetFont(UiFont(13.5, true));
    g.SetColor(Fixed(255, 255, 255, enabled ? opacity : 0.8 * opacity));
    g.DrawText(caption, x + (width - g.TextWidth(caption)) / 2, y + 24);
    g.SetBold(false);
    return;
  }
  if (id == HoverId && enabled) {
    g.SetColor(Ink(120, 120, 128, 0.14 * opacity));
    g.FillRoundRect(x, y, width, 38, 19);
  }
  g.SetFontSize(13.5);
  const int blue = GetPolicy().ink == InkPolicy::Update ? 217 : 216;
  g.SetColor(Ink(10, 100, blue, opacity));
  g.DrawText(caption, x + (width - g.TextWidth(caption)) / 2, y + 24);
}

void CardKit::Heading(platform::Graphics& g, const std::string& title, const std::string& subtitle, double x,
                      double dx, double opacity) const {
  T(g, title, x + dx, 90, 22, true, 29, 29, 31, opacity);
  T(g, subtitle, x + dx, 114, 13.5, false, 100, 100, 110, opacity);
}

void CardKit::DrawSwitch(platform::Graphics& g, double x, double y, double on, double opacity) const {
  g.SetColor(Ink(static_cast<int>(120 - 68 * on), static_cast<int>(120 + 79 * on),
                 static_cast<int>(128 - 39 * on), (0.3 + 0.7 * on) * opacity));
  g.FillRoundRect(x, y, 50, 30, 15);
  g.SetColor(Ink(0, 0, 0, 0.18 * opacity));
  g.FillOval(x + 2 + 20 * on, y + 4, 26, 26);
  g.SetColor(Fixed(255, 255, 255, opacity));
  g.FillOval(x + 2 + 20 * on, y + 2, 26, 26);
}

void CardKit::DrawCheck(platform::Graphics& g, double cx, double cy, double scale, double progress, int red,
                        int green, int blue, double opacity) const {
  // Drawn on a coloured disc, whose colour holds in both looks.
  g.SetColor(Fixed(red, green, blue, opacity));
  const double first = std::sqrt(242.0) * scale;
  const double second = std::sqrt(1060.0) * scale;
  const double reach = (first + second) * progress;
  const double disc = 6.4 * scale;
  for (int i = 0;; ++i) {
    const double d = 1.4 * i;
    if (d > reach) break;
    double px, py;
    if (d <= first) {
      px = (kP0x + (kP1x - kP0x) * d / first) * scale;
      py = (kP0y + (kP1y - kP0y) * d / first) * scale;
    } else {
      px = (kP1x + (kP2x - kP1x) * (d - first) / second) * scale;
      py = (kP1y + (kP2y - kP1y) * (d - first) / second) * scale;
    }
    g.FillOval(cx + px - disc / 2, cy + py - disc / 2, disc, disc);
  }
}

#include "passwords/fill_popover.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/loc.h"
#include "platform/graphics.h"
#include "platform/text_fit.h"
#include "theme/icons.h"
#include "theme/theme_palette.h"

namespace FillPopover {

namespace {

using platform::Color;

constexpr double kRowHeight = 56;
constexpr double kPad = 8;        // above the first row, beside the rows, below the closing line
constexpr double kLineGap = 9;    // from the last row to the closing line, the separator inside it
constexpr double kLineHeight = 40;
// Corners: every painted card turns a corner arc into a radius of half of it.
constexpr double kCardRadius = 13;
constexpr double kRowRadius = 10;
constexpr double kLineRadius = 8;

const Color kWhite = Color::Hex(0xFFFFFF);

void SetFont(platform::Graphics& g, double size, bool bold) {
  g.SetFont(platform::Font{"", size, bold, false});
}

// The list's text at index, or "" when the list is shorter.
const std::string& At(const std::vector<std::string>& list, int index) {
  static const std::string kNone;
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                     : kNone;
}

void DrawRow(platform::Graphics& g, double x, double top, double w, const std::string& user,
             const std::string& host, bool filled, bool darker) {
  if (filled) {
    g.SetColor(darker ? Theme::P(Color::Hex(0x2F6FE0), Color::Hex(0x3578E6)) : Theme::Blue());
    g.FillRoundRect(x + kPad, top, w - 2 * kPad, kRowHeight, kRowRadius);
  }
  Icons::DrawPasswordsApp(g, x + 18, top + 9, 38);
  SetFont(g, 14.5, false);
  g.SetColor(filled ? kWhite : Theme::Ink());
  const std::string title = user.empty() ? Loc::T("Remplir un mot de passe") : user;
  g.DrawText(Fit(g, title, w - 128), x + 70, top + 24);
  SetFont(g, 12, false);
  g.SetColor(filled ? Color::Hex(0xFFFFFF, 185) : Theme::Mut());
  g.DrawText(Fit(g, host, w - 128), x + 70, top + 42);
  if (filled) DrawFingerprint(g, x + w - 33, top + 26, kWhite);
}

}  // namespace

int PanelWidth() { return 340; }

int PanelHeight(int rows) { return rows * 56 + 65; }

int RowAt(double y, int rows) {
  const double rows_end = kPad + kRowHeight * rows;
  if (!(y >= kPad)) return -1;  // NaN too
  if (y < rows_end) return static_cast<int>(std::floor((y - kPad) / kRowHeight));
  const double line_top = rows_end + kLineGap;
  if (y >= line_top && y < line_top + kLineHeight) return rows;
  return -1;
}

void DrawBack(platform::Graphics& g, double x, double y, double w, double h) {
  Theme::DrawCardBack(g, x, y, w, h, kCardRadius);
}

void Draw(platform::Graphics& g, double x, double y, double w, double h, const std::vector<std::string>& users,
          const std::vector<std::string>& hosts, bool expanded, const std::string& host, int rows, int hover, int top,
          int total) {
  rows = std::max(rows, 0);
  g.Save();
  DrawBack(g, x, y, w, h);
  for (int j = 0; j < rows; ++j) {
    const bool filled = !expanded || j == hover;
    // A compact card's rows are all buttons: the hovered one is darker.
    DrawRow(g, x, y + kPad + kRowHeight * j, w, At(users, top + j), At(hosts, top + j), filled,
            !expanded && j == hover);
  }
  const double rows_height = kRowHeight * rows;
  if (rows < total) {
    const double length = std::max(24.0, rows_height * rows / total);
    const double edge = y + kPad + (rows_height - length) * top / (total - rows);
    g.SetColor(Theme::Wash(170));
    g.FillRoundRect(x + w - 9, edge, 4, length, 2);
  }
  g.SetColor(Theme::Edge());
  const double separator = y + 12 + rows_height;
  g.DrawLine(x + 16, separator, x + w - 16, separator);
  const double line_top = y + 17 + rows_height;
  if (hover == rows) {
    g.SetColor(Theme::Wash(238));
    g.FillRoundRect(x + kPad, line_top, w - 2 * kPad, kLineHeight, kLineRadius);
  }
  const std::string line = expanded ? Loc::T("Autres mots de passe…")
                                    : Loc::T("Autres mots de passe pour ") + host + "\u2026";
  SetFont(g, 14, false);
  g.SetColor(Theme::Ink());
  g.DrawText(Fit(g, line, w - 40), x + 20, line_top + 25);
  g.Restore();
}

std::string Fit(const platform::Graphics& g, const std::string& text, double max_width) {
  return platform::FitText(g, text, max_width);
}

void Arc(platform::Graphics& g, double cx, double cy, double r, double a0, double a1) {
  constexpr int kPieces = 14;
  platform::Path path;
  for (int k = 0; k <= kPieces; ++k) {
    const double angle = (a0 + (a1 - a0) * k / kPieces) * std::numbers::pi / 180;
    const double px = cx + r * std::cos(angle), py = cy + r * std::sin(angle);
    if (k == 0)
      path.MoveTo(px, py);
    else
      path.LineTo(px, py);
  }
  g.StrokePath(path);
}

void DrawFingerprint(platform::Graphics& g, double cx, double cy, platform::Color colour) {
  g.SetColor(colour);
  g.SetPenWidth(1.4);
  // The upper halves of four rings, opening downward, and the ridges below.
  Arc(g, cx, cy + 1, 4, 205, 335);
  Arc(g, cx, cy + 1, 7.5, 190, 350);
  Arc(g, cx, cy + 1, 11, 178, 362);
  Arc(g, cx, cy + 3, 14, 200, 340);
  g.DrawLine(cx, cy - 1, cx, cy + 5);
  g.DrawLine(cx - 3.5, cy + 3, cx - 3.5, cy + 9);
  g.DrawLine(cx + 3.5, cy + 3, cx + 3.5, cy + 8);
  g.DrawLine(cx - 7.5, cy + 2, cx - 7.5, cy + 6);
  g.DrawLine(cx + 7.5, cy + 2, cx + 7.5, cy + 5);
  g.SetPenWidth(1);
}

}  // namespace FillPopover

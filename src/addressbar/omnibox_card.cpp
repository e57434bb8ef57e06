// The suggestion card as the model sees it: how tall each row is, which rows
// fit, which row a point hits, the keyboard walk over the rows and the painting.
#include <cmath>
#include <vector>

#include "addressbar/omnibox.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/text_fit.h"
#include "tab/favicons.h"
#include "theme/theme_palette.h"

namespace Omnibox {

namespace {

using platform::Color;

// PanelHeight, RowAtY and Draw all start from this same padding, so a row is hit exactly where it
// is painted; a change to one has to reach the others.
constexpr double kPad = 8;  // above the first row and below the last
constexpr double kRadius = 15;

void SetFont(platform::Graphics& g, double size, bool bold) {
  platform::Font font;
  font.size = size;
  font.bold = bold;
  g.SetFont(font);
}

void DrawGlyph(platform::Graphics& g, int kind, double cx, double cy) {
  if (kind == kRemote) {
    g.StrokeOval(cx - 6.5, cy - 6.5, 11, 11);
    g.DrawLine(cx + 2, cy + 2, cx + 7, cy + 7);
  } else if (kind == kPastSearch) {
    g.StrokeOval(cx - 8, cy - 8, 16, 16);
    g.DrawLine(cx, cy, cx, cy - 5);
    g.DrawLine(cx, cy, cx + 4, cy + 2.5);
  } else {
    g.StrokeOval(cx - 8, cy - 8, 16, 16);
    g.StrokeOval(cx - 3.5, cy - 8, 7, 16);
    g.DrawLine(cx - 8, cy, cx + 8, cy);
  }
}

}  // namespace

void Model::DrawRow(platform::Graphics& g, int j, double x, double top, double w, double row_h) {
  const Row& row = Rows[static_cast<std::size_t>(j)];
  if (row.kind == kHeader) {
    SetFont(g, 11.5, true);
    g.SetColor(Theme::P(Color::Hex(0x66666C), Color::Hex(0xA4A6B0)));
    g.DrawText(Fit(g, row.title, w - 48), x + 22, top + 21);
    return;
  }
  const bool selected = j == Sel;
  if (selected || j == Hover) {
    g.SetColor(selected ? Theme::Blue() : Theme::Wash(243));
    g.FillRoundRect(x + 8, top, w - 16, row_h, 11);
  }
  const double s = row.kind == kTopSite ? 38 : 30;
  DrawIcon(g, row.kind, x + 20, top + (row_h - s) / 2, s, row.url);
  // With w = 400 an ordinary row has s = 30, so its text starts at x + 62 and tw is 318; the top
  // site with s = 38 starts at x + 70 and has 310.
  const double tx = x + 20 + s + 12;
  const double tw = x + w - 20 - tx;
  const Color title_colour = selected ? Color::Hex(0xFFFFFF) : Theme::Ink();
  const Color sub_colour = selected ? Color::RGB(255, 255, 255, 70) : Theme::Mut();
  const double mid = top + row_h / 2;
  // Has to follow DrawIcon, which leaves its own colour set on g.
  g.SetColor(title_colour);
  if (!row.sub.empty()) {
    const bool top_site = row.kind == kTopSite;
    SetFont(g, top_site ? 15.5 : 14.5, top_site);
    g.DrawText(Fit(g, row.title, tw), tx, mid - 3);
    SetFont(g, 12, false);
    g.SetColor(sub_colour);
    g.DrawText(Fit(g, row.sub, tw), tx, mid + 14);
  } else {
    SetFont(g, 14.5, false);
    g.DrawText(Fit(g, row.title, tw), tx, mid + 5);
  }
}

double HeightOfKind(int kind) {
  switch (kind) {
    case kTopSite: return 56;
    case kHeader: return 32;
    case kRemote: return 40;
    default: return 48;
  }
}

// Shortens Rows itself, so it has to run before the card is painted or hit-tested. Rows of 56, 32,
// 40 and 40 need 184 with the padding; at a limit of 120 both 40s go, leaving 104, then the
// header, and the result is 72. A single row that is not a header stays even when it is taller
// than the limit.
int Model::PanelHeight(int max_height) {
  double height = 2 * kPad;
  for (const Row& row : Rows) height += HeightOfKind(row.kind);
  while (height > max_height && Rows.size() >= 2) {
    height -= HeightOfKind(Rows.back().kind);
    Rows.pop_back();
  }
  // Once, after the loop: a card never ends on a header.
  if (!Rows.empty() && Rows.back().kind == kHeader) {
    height -= HeightOfKind(kHeader);
    Rows.pop_back();
  }
  if (Sel >= RowCount()) Sel = -1;
  return static_cast<int>(std::lround(height));
}

// A y on a shared edge belongs to the lower row: after a top site from 8 to 64, y = 64 falls in
// the next row.
int Model::RowAtY(double y) const {
  double top = kPad;
  for (std::size_t j = 0; j < Rows.size(); ++j) {
    const double bottom = top + HeightOfKind(Rows[j].kind);
    if (y >= top && y < bottom) return Rows[j].kind == kHeader ? -1 : static_cast<int>(j);
    top = bottom;
  }
  return -1;
}

bool Model::SetHover(int row) {
  if (row == Hover) return false;
  Hover = row;
  return true;
}

// With the kinds top site, header, remote, remote, pickable is 0, 2, 3. Down from row 0 gives p =
// 1 and selects row 2; down from row 3 gives p = 3, past last, and so no selection. Up from none
// gives p = -2 and wraps to row 3.
void Model::Move(int delta) {
  std::vector<int> pickable;
  for (std::size_t j = 0; j < Rows.size(); ++j)
    if (Rows[j].kind != kHeader) pickable.push_back(static_cast<int>(j));
  if (pickable.empty()) return;
  int at = -1;
  for (std::size_t i = 0; i < pickable.size(); ++i)
    if (pickable[i] == Sel) at = static_cast<int>(i);
  int p = at + delta;
  const int last = static_cast<int>(pickable.size()) - 1;
  if (p < -1) p = last;  // up from no selection takes the last row
  if (p > last) p = -1;  // down from the last row goes back to the typed text
  // GotRemote reads this flag: a reply then looks for the chosen row by its fill text and does not
  // fall back to the default selection.
  UserMoved = true;
  Sel = p < 0 ? -1 : pickable[static_cast<std::size_t>(p)];
  if (Owner) Owner->SuggestSelectionChanged(Sel < 0 ? TypedRaw : FillAt(Sel));
}

// h sizes only the background; the rows are painted without a check against it, so PanelHeight
// must have trimmed them first.
void Model::Draw(platform::Graphics& g, double x, double y, double w, double h) {
  Theme::DrawCardBack(g, x, y, w, h, kRadius);
  double top = y + kPad;
  for (std::size_t j = 0; j < Rows.size(); ++j) {
    const double row_h = HeightOfKind(Rows[j].kind);
    DrawRow(g, static_cast<int>(j), x, top, w, row_h);
    top += row_h;
  }
}

void DrawIcon(platform::Graphics& g, int kind, double x, double y, double size, const std::string& url) {
  const double cx = x + size / 2;
  const double cy = y + size / 2;
  std::optional<platform::Picture> picture;
  // Remote suggestions and past searches never look up a site icon; the kinds that do fall through
  // to the glyph when there is no picture.
  if (kind == kTopSite || kind == kVisited || kind == kFavorite) picture = Favicons::ForURL(url);
  if (picture) {
    g.SetColor(Theme::P(Color::Hex(0xFFFFFF), Color::Hex(0x3A3B42)));
    g.FillOval(x, y, size, size);
    g.SetColor(Theme::Edge());
    g.SetPenWidth(1);
    g.StrokeOval(x, y, size, size);
    const double side = size * 0.56;
    g.DrawPicture(*picture, cx - side / 2, cy - side / 2, side, side);
    return;
  }
  g.SetColor(Theme::P(Color::Hex(0xEBECF0), Color::Hex(0x3C3D44)));
  g.FillRoundRect(x, y, size, size, 7);
  g.SetColor(Theme::P(Color::Hex(0x6E6E73), Color::Hex(0x9C9CA6)));
  g.SetPenWidth(1.5);
  DrawGlyph(g, kind, cx, cy);
  g.SetPenWidth(1);
}

std::string Fit(const platform::Graphics& g, const std::string& text, double max_width) {
  return platform::FitText(g, text, max_width);
}

}  // namespace Omnibox

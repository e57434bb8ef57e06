#include "autofill/card_place.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers.h"
#include "passwords/fill_popover.h"

namespace CardPlace {

namespace {

constexpr int kRowHeight = 56;
constexpr int kChrome = 65;  // the card without rows
constexpr int kMaxRows = 6;
constexpr int kGap = 6;      // between the field and the card

int Number(const std::string& text) {
  if (text.size() > 32) return 0;
  const double value = Numbers::Val(text);
  if (std::fabs(value) > 1e6) return 0;
  return static_cast<int>(value);
}

}  // namespace

std::optional<FocusRecord> ParseRecord(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (parts.size() < 7) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() < 6) return std::nullopt;
  return FocusRecord{parts[0],         Number(parts[1]), Number(parts[2]),
                     Number(parts[3]), Number(parts[4]), parts[5]};
}

Placement Place(const Input& in) {
  Placement p;
  const int field_top = in.origin_top + in.field_y;
  const int field_bottom = field_top + in.field_height;
  const int room_below = (in.window_height - 8) - (field_bottom + kGap);
  const int room_above = (field_top - kGap) - (in.content_top + 4);
  const int fit_below = (room_below - kChrome) / kRowHeight;
  const int fit_above = (room_above - kChrome) / kRowHeight;
  const int wanted = std::min(in.total, kMaxRows);
  if (wanted <= fit_below) {
    p.rows = wanted;
  } else if (wanted <= fit_above) {
    p.below = false;
    p.rows = wanted;
  } else if (fit_below < fit_above) {
    p.below = false;
    p.rows = std::max(1, fit_above);
  } else {
    p.rows = std::max(1, fit_below);
  }
  p.top = in.expanded ? in.top : 0;
  p.top = std::max(0, std::min(p.top, in.total - p.rows));

  const int width = FillPopover::PanelWidth();
  const int height = FillPopover::PanelHeight(p.rows);
  int left = in.view_left + in.field_x;
  int top = p.below ? field_bottom + kGap : field_top - kGap - height;
  if (left + width > in.window_width - 12) left = in.window_width - 12 - width;
  if (left < 8) left = 8;
  if (top + height > in.window_height - 8) top = in.window_height - 8 - height;
  if (top < in.content_top) top = in.content_top;
  p.card = {left, top, width, height};
  p.panel = {left - 16, top - 4, width + 32, height + 28};
  return p;
}

}  // namespace CardPlace

/*
 * Draws the strip from a Scene alone, asking neither the window nor the tabs. Paint goes through
 * the visible tabs with PaintTab, then draws the arrows on overflow, the plus, the private badge
 * and the overview button. Positions come from the scene's TabStripGeometry, the same rules that
 * hit testing uses, so offsets written here as numbers have to stay in step with its constants.
 * The hover string names the one part to highlight and level scales that highlight.
 */
#include "tabs/tab_strip_paint.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "platform/graphics.h"
#include "tabs/tab_groups.h"
#include "theme/hover_fill.h"
#include "theme/icons.h"
#include "theme/theme_palette.h"

namespace TabStripPaint {
namespace {

using platform::Color;
using platform::Graphics;

constexpr double kTitleSize = 13;
constexpr double kBodyTop = 4;
constexpr double kBodyRadius = 5;      // arc 10
constexpr double kTitleBaseline = 26;
constexpr double kTitleLeft = 36;      // from the tab's left edge
constexpr double kTitleRoom = 68;      // the tab's width less the icon and cross areas
const char* const kMoon = "\u263E ";   // a sleeping tab
const char* const kNote = "\u266A ";   // a tab being read aloud

// Rounds to the nearest whole alpha: at level 0.5 a full opacity of 140 becomes 70.
int Opacity(double v) { return static_cast<int>(std::lround(v)); }

Color ButtonInk() { return Theme::P(Color::Hex(0x5C6678), Color::Hex(0xB4BACB)); }

void PaintTab(Graphics& g, const Scene& s, int i) {
  const TabStripGeometry& strip = s.strip;
  const Tab& tab = s.tabs[static_cast<std::size_t>(i)];
  const int w = strip.TabW(i);
  int x = strip.TabX(i);
  const bool dragged = s.drag_active && i == s.drag_index;
  // The dragged tab follows the pointer but stays whole within the strip: 230 wide on a strip of
  // 1000, it stops at 770.
  if (dragged) x = std::max(0, std::min(s.drag_x, strip.Width() - w));
  const int h = s.height;
  const std::string index = std::to_string(i);

  g.SetColor(i == s.current ? Theme::Capsule() : Theme::P(Color::Hex(0x000000, 11), Color::Hex(0xFFFFFF, 9)));
  // The 4 taken off the width is the gap that BodyAt leaves out of the hit area. The body's lower
  // edge falls at h + 1, one pixel below the strip.
  g.FillRoundRect(x, kBodyTop, w - 4, h - 3, kBodyRadius);
  // The current and the dragged tab get no hover fill; hovering the cross lights the body as well
  // as the cross.
  if (i != s.current && !dragged && (s.hover == "tab:" + index || s.hover == "close:" + index)) {
    g.SetColor(Theme::P(Color::Hex(0xFFFFFF, Opacity(140 * s.level)), Color::Hex(0xFFFFFF, Opacity(34 * s.level))));
    g.FillRoundRect(x, kBodyTop, w - 4, h - 3, kBodyRadius);
  }

  // Centres the 18-pixel icon in a pinned tab's painted body: the slot is 46 and the body 42, so
  // (46 - 22) / 2 = 12 leaves 12 on either side.
  const int ix = tab.pinned ? x + (w - 22) / 2 : x + 10;
  if (tab.loading)
    Icons::DrawSpinner(g, ix, 13, 18, 0, static_cast<int>(std::lround(tab.shown_progress)));
  else if (tab.own_page)
    Icons::DrawInfo(g, ix, 14, 17, Theme::Mut());
  else
    Icons::DrawSiteIcon(g, ix, 13, 18, tab.url, tab.title);

  // One bar serves both marks, and a group's colour wins over the split's accent. Pinned tabs show
  // neither.
  if (!tab.pinned && (tab.group_color >= 1 || tab.split)) {
    g.SetColor(tab.group_color >= 1 ? TabGroups::ColorFor(tab.group_color) : Theme::Accent());
    g.FillRoundRect(x + 10, h - 6, w - 24, 3, 1.5);
  }
  // A pinned tab ends with its icon: it has no title and, as InCloseZone has it, no cross.
  if (tab.pinned) return;

  std::string title = tab.title;
  if (tab.sleeping) title = kMoon + title;
  // The note is added after the moon, so it stands first when a tab has both.
  if (tab.speaking) title = kNote + title;
  g.SetFontSize(kTitleSize);
  g.SetBold(false);
  g.SetColor(tab.sleeping ? Theme::Mut() : Theme::Ink());
  // The title gets 162 pixels in a tab 230 wide, and 2 at the minimum width of 70.
  g.DrawText(title, x + kTitleLeft, kTitleBaseline, w - kTitleRoom);
  // The highlight spans w - 29 to w - 9, inside the 30-pixel zone in which a press closes the tab.
  if (s.hover == "close:" + index) HoverFill::Draw(g, x + w - 29, 11, 20, 20, 6, s.level, false);
  Icons::DrawCross(g, x + w - 19, 21, 4, ButtonInk());
}

}  // namespace

void PaintArrow(Graphics& g, int x, const std::string& part, bool enabled, const std::string& hover,
                double level) {
  // An arrow that cannot scroll further gets no highlight and is drawn fainter, though PartAt
  // still names it.
  if (enabled && hover == part) HoverFill::Draw(g, x + 1, 8, 26, 26, 8, level, false);
  const Color light = Color::Hex(0x5C6678, enabled ? 255 : 105);
  const Color dark = Color::Hex(0xB4BACB, enabled ? 255 : 105);
  g.SetColor(Theme::P(light, dark));
  g.SetPenWidth(1.6);
  const double c = x + 14;
  if (part == "left") {
    g.DrawLine(c + 2.5, 16, c - 2.5, 21);
    g.DrawLine(c - 2.5, 21, c + 2.5, 26);
  } else if (part == "right") {
    g.DrawLine(c - 2.5, 16, c + 2.5, 21);
    g.DrawLine(c + 2.5, 21, c - 2.5, 26);
  } else if (part == "list") {
    g.DrawLine(c - 5, 19, c, 24);
    g.DrawLine(c, 24, c + 5, 19);
  }
  // The pen width stays set on the graphics, so it goes back to 1 for whatever is drawn next.
  g.SetPenWidth(1);
}

void Paint(Graphics& g, const Scene& s) {
  const TabStripGeometry& strip = s.strip;
  const int width = strip.Width();
  g.SetFontSize(kTitleSize);
  g.SetBold(false);

  // Takes the smaller count, so that PaintTab does not index past either the geometry or the list
  // of tabs.
  const int count = std::min<int>(strip.Count(), static_cast<int>(s.tabs.size()));
  for (int i = 0; i < count; ++i)
    if (strip.TabVisible(i)) PaintTab(g, s, i);

  if (strip.Overflowing()) {
    const int r = strip.RegionRight();
    PaintArrow(g, r, "left", strip.CanScrollBack(), s.hover, s.level);
    // 28 and 56 are one and two times kArrowWidth, the bounds that PartAt and PressAt test.
    PaintArrow(g, r + 28, "right", strip.CanScrollOn(), s.hover, s.level);
    PaintArrow(g, r + 56, "list", true, s.hover, s.level);
  }

  const int plus = strip.PlusX();
  if (s.hover == "plus") HoverFill::Draw(g, plus + 7, 8, 26, 26, 8, s.level, false);
  Icons::DrawPlus(g, plus + 20, 21, 6, ButtonInk());

  if (s.is_private) {
    const int left = width - 120;
    g.SetColor(Color::Hex(0x4F46E5));
    g.FillRoundRect(left, 9, 66, 24, 6);
    const std::string label = Loc::T("Privé");
    g.SetColor(Color::Hex(0xFFFFFF));
    g.SetFontSize(12);
    g.SetBold(true);
    // The size and bold are set before TextWidth, so the width measured is that of the text drawn:
    // a label 40 wide starts 13 pixels into the 66-pixel badge.
    g.DrawText(label, left + (66 - g.TextWidth(label)) / 2, 25);
    g.SetBold(false);
  }

  if (s.hover == "overview") HoverFill::Draw(g, width - 39, 8, 26, 26, 8, s.level, false);
  g.SetPenWidth(1.4);
  g.SetColor(ButtonInk());
  // Four small squares in two columns and two rows, 10 pixels apart, make up the overview icon.
  for (int column = 0; column < 2; ++column)
    for (int row = 0; row < 2; ++row) g.StrokeRoundRect(width - 34 + 10 * column, 13 + 10 * row, 7.5, 7.5, 1);
  g.SetPenWidth(1);
}

}  // namespace TabStripPaint

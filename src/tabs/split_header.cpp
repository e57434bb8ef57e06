/*
 * Paints one plate for each pane and turns the pointer's x into a pane and, near the plate's end,
 * its close cross. Painting and hit testing both take their geometry from SplitRules with the same
 * SplitX and Gap, so the owner must refresh these whenever the divider moves and then ask for a
 * repaint. Clicks go to the host at once; the hover state is kept as side numbers, with -1 for
 * none, and only affects painting.
 */
#include "tabs/split_header.h"

#include "platform/graphics.h"
#include "tab/browser_tab.h"
#include "tabs/split_rules.h"
#include "theme/icons.h"
#include "theme/theme_palette.h"

namespace {

using platform::Color;

constexpr int kPlateTop = 3;
constexpr int kPlateHeight = 24;
constexpr double kPlateRadius = 4.5;
constexpr int kIconSize = 14;
constexpr double kTitleSize = 12;
constexpr int kTitleLeft = 30;
constexpr int kTitleBaseline = 19;
// On a plate 100 wide the title gets 42 px from x + 30 and so ends at x + 72, just where the 28 px
// close area begins.
constexpr int kTitleRoom = 58;  // icon, margins and the close area
constexpr int kDotSize = 18;

Color Background() { return Theme::P(Color::Hex(0xF0F1F5), Color::Hex(0x24252A)); }

}  // namespace

SplitHeader::SplitHeader() {
  OnPaint = [this](platform::Graphics& g) { Event_Paint(g); };
  OnMouseDown = [this](const platform::MouseEvent& e) { return Event_MouseDown(e); };
  OnMouseMove = [this](const platform::MouseEvent& e) { Event_MouseMove(e); };
  OnMouseExit = [this] { Event_MouseExit(); };
}

int SplitHeader::SideAt(int x) const { return SplitRules::SideAt(x, SplitX, Gap, Frame().width); }

// Looks only at where the close area begins, so x must already be known to lie on that side; both
// callers ask SideAt first.
bool SplitHeader::IsCloseHit(int side, int x) const {
  return SplitRules::IsCloseHit(side, x, SplitX, Frame().width);
}

void SplitHeader::FillHoverDot(platform::Graphics& g, int x, int y, int size) {
  g.SetColor(Theme::P(Color::Hex(0x1C2030, 30), Color::Hex(0xFFFFFF, 30)));
  g.FillOval(x, y, size, size);
}

void SplitHeader::Event_Paint(platform::Graphics& g) {
  // SplitView clears both tabs when a split ends, so a late paint finds nothing to draw.
  if (!Host || !LeftTab || !RightTab) return;
  g.SetColor(Background());
  g.FillRect(0, 0, g.Width(), g.Height());
  PaintPane(g, 0, LeftTab);
  PaintPane(g, 1, RightTab);
}

void SplitHeader::PaintPane(platform::Graphics& g, int side, BrowserTab* tab) {
  const SplitRules::Plate plate = SplitRules::PlateOf(side, SplitX, Gap, static_cast<int>(g.Width()));
  // A plate too narrow is left out whole, icon and cross included. From 60 px up the title's width
  // stays positive: 60 - 58 leaves 2.
  if (!plate.drawn()) return;
  const int x = plate.x;
  const int w = plate.width;
  const bool current = tab == Host->CurrentTab();
  if (current)
    g.SetColor(Theme::P(Color::Hex(0xFFFFFF), Color::Hex(0x3A3C44)));
  else if (side == HoverSide)
    g.SetColor(Theme::P(Color::Hex(0xFFFFFF, 135), Color::Hex(0xFFFFFF, 20)));
  else
    g.SetColor(Theme::P(Color::Hex(0xFFFFFF, 55), Color::Hex(0xFFFFFF, 9)));
  g.FillRoundRect(x, kPlateTop, w, kPlateHeight, kPlateRadius);
  if (current) {
    g.SetColor(Theme::Accent());
    g.FillRoundRect(x + 10, 25, w - 20, 2, 1);
  }
  const std::string title = Host->TabTitle(tab);
  Icons::DrawSiteIcon(g, x + 9, 8, kIconSize, tab->State().PageURL(), title);
  // The icon may have drawn a letter in its own type: the title has its own.
  platform::Font font;
  font.size = kTitleSize;
  g.SetFont(font);
  g.SetColor(current ? Theme::Ink() : Theme::Mut());
  g.DrawText(title, x + kTitleLeft, kTitleBaseline, w - kTitleRoom);
  // The dot goes under the cross, so it is drawn first. Its middle, 9 px in from its corner, is (x
  // + w - 15, 15), the point the cross is drawn at.
  if (side == HoverClose) FillHoverDot(g, x + w - 24, 6, kDotSize);
  Icons::DrawCross(g, x + w - 15, 15, 3, Theme::Mut());
}

bool SplitHeader::Event_MouseDown(const platform::MouseEvent& e) {
  const int side = SideAt(e.x);
  if (side < 0) return false;
  if (!Host) return true;
  if (IsCloseHit(side, e.x))
    Host->Close(side);
  else
    Host->Activate(side);
  return true;
}

void SplitHeader::Event_MouseMove(const platform::MouseEvent& e) {
  const int side = SideAt(e.x);
  const int close = side >= 0 && IsCloseHit(side, e.x) ? side : -1;
  // Moves within the same area end here, so the strip is repainted only when the highlight
  // changes.
  if (side == HoverSide && close == HoverClose) return;
  HoverSide = side;
  HoverClose = close;
  Invalidate();
}

void SplitHeader::Event_MouseExit() {
  HoverSide = -1;
  HoverClose = -1;
  Invalidate();
}

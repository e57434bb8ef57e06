// The toolbar's painting: each tool's highlight and icon, and the plates
// (tool capsules, pair dividers, address capsule) on the layer behind them.
#include <algorithm>

#include "downloads/download_manager.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "theme/hover_fill.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"
#include "toolbar/toolbar.h"
#include "toolbar/toolbar_layout.h"

namespace {

using platform::Color;

constexpr double kHighlight = 26;

// One capsule: two soft shadows under a body whose ends are half circles.
void DrawCapsule(platform::Graphics& g, bool focused, double x, double y, double w, double h) {
  const double r = h / 2;
  g.SetColor(Theme::P(Color::Hex(0x000000, 255 - 251), Color::Hex(0x000000, 255 - 238)));
  g.FillRoundRect(x - 2, y + 1, w + 4, h + 4, (h + 4) / 2);
  g.SetColor(Theme::P(Color::Hex(0x000000, 255 - 249), Color::Hex(0x000000, 255 - 232)));
  g.FillRoundRect(x - 1, y + 1, w + 2, h + 2, (h + 2) / 2);
  g.SetColor(Theme::Capsule());
  g.FillRoundRect(x, y, w, h, r);
  if (!focused) return;
  g.SetPenWidth(1);
  g.SetColor(Theme::P(Color::Hex(0xC8C8CF), Color::Hex(0x6C6D76)));
  g.StrokeRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, (h - 1) / 2);
}

}  // namespace

void Toolbar::PaintTool(platform::Graphics& g, const std::string& id, bool enabled, bool active) {
  const double x = (g.Width() - kHighlight) / 2;
  const double y = (g.Height() - kHighlight) / 2;
  if (enabled) {
    if (pressed_ == id)
      HoverFill::Draw(g, x, y, kHighlight, kHighlight, 13, 1, true);
    else if (hover_ == id)
      HoverFill::Draw(g, x, y, kHighlight, kHighlight, 13, level_, false);
  }
  Icons::DrawToolIcon(g, id, enabled, active);
}

int Toolbar::PageLook(const std::string& id, const ToolPageState& page) {
  if (id == "back" || id == "forward") {
    platform::Canvas* canvas = host_.ToolCanvas(id);
    return canvas ? canvas->IsEnabled() : (id == "back" ? page.can_back : page.can_forward);
  }
  if (id == "reload") return page.loading;
  if (id == "star") return page.on_page + (page.on_page && page.favorite) * 2;
  if (id == "zoomout" || id == "zoomin" || id == "share" || id == "print" || id == "capture" || id == "note")
    return page.on_page;
  if (id == "insp") return page.has_tab;
  if (id == "reader") return page.has_tab && page.reader_on;
  return 0;
}

void Toolbar::FollowPage() {
  const ToolPageState page = host_.PageNow();
  // One never painted yet takes the page as it is when it first is.
  for (const auto& [id, look] : painted_looks_)
    if (look != PageLook(id, page)) Repaint(id);
}

void Toolbar::PaintById(platform::Graphics& g, const std::string& id) {
  const ToolPageState page = host_.PageNow();
  painted_looks_[id] = PageLook(id, page);
  const double w = g.Width();
  const double h = g.Height();
  if (id == "back" || id == "forward") {
    platform::Canvas* canvas = host_.ToolCanvas(id);
    PaintTool(g, id, canvas ? canvas->IsEnabled() : (id == "back" ? page.can_back : page.can_forward), false);
  } else if (id == "reload") {
    PaintTool(g, id, true, page.loading);
  } else if (id == "star") {
    PaintTool(g, id, page.on_page, page.on_page && page.favorite);
  } else if (id == "download") {
    // A private window's downloads are none of a normal window's, and the other way round.
    const bool private_windows = window_.PrivateWindow();
    const int active = DownloadManager::ActiveCount(private_windows);
    PaintTool(g, id, true, active > 0);
    if (active <= 0) return;
    double fraction = DownloadManager::ActiveProgress(private_windows);
    if (fraction < 0) fraction = 0.3;
    g.SetColor(Theme::P(Color::Hex(0xD6DBE3), Color::Hex(0x4A4C55)));
    g.FillRoundRect(7, h - 4, w - 14, 3, 1.5);
    g.SetColor(Theme::Accent());
    g.FillRoundRect(7, h - 4, std::max(3.0, (w - 14) * std::min(1.0, fraction)), 3, 1.5);
  } else if (id == "zoomout" || id == "zoomin" || id == "share" || id == "print" || id == "capture" ||
             id == "note") {
    PaintTool(g, id, page.on_page, false);
  } else if (id == "insp") {
    PaintTool(g, id, page.has_tab, false);
  } else if (id == "reader") {
    const bool on = page.has_tab && page.reader_on;
    if (on) {
      const Color accent = Theme::Accent();
      g.SetColor(Color::RGB(accent.Red(), accent.Green(), accent.Blue(), 205));
      g.FillRoundRect((w - kHighlight) / 2, (h - kHighlight) / 2, kHighlight, kHighlight, 6.5);
    }
    PaintTool(g, id, !on, false);
    Icons::DrawReader(g, w / 2, h / 2, 17,
                      on ? Theme::Accent() : Theme::P(Color::Hex(0x6B6F78), Color::Hex(0xB0B4BC)));
  } else if (id == "key") {
    PaintTool(g, id, true, false);
    Icons::DrawItemAt(g, "key", w / 2, h / 2, true);
  } else {
    PaintTool(g, id, true, false);
  }
}

void Toolbar::PaintLayer(platform::Graphics& g) {
  const int top = ToolbarLayout::kCapsuleTop;
  const int height = ToolbarLayout::kCapsuleHeight;
  for (std::size_t i = 0; i < row_.cap_l.size() && i < row_.cap_w.size(); ++i)
    DrawCapsule(g, false, row_.cap_l[i], top, row_.cap_w[i], height);
  g.SetColor(Theme::P(Color::Hex(0xEAEAED), Color::Hex(0x4C4D55)));
  for (int x : row_.div_x) g.DrawLine(x, 52, x, 68);
  DrawCapsule(g, host_.AddressFocused(), row_.addr_l, top, row_.addr_w, height);
}

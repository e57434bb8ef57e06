#include "pageservices/pdf_bar.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/percent.h"
#include "core/text.h"
#include "pageservices/zelto_link.h"
#include "platform/graphics.h"

namespace {

using platform::Color;

constexpr double kStartX = 12;
constexpr double kGlyphSize = 18;
constexpr double kZoomButton = 30;

struct Button {
  const char* tag;
  const char* label;  // translated, but for the sibling application's name
  bool translated;
};

constexpr Button kButtons[] = {
    {"openpreview", "Aperçu", true},
    {"openzelto", ZeltoLink::kZelto, false},
    {"savepdfdl", "Télécharger", true},
    {"print", "Imprimer", true},
};

}  // namespace

void PdfBar::Append(const std::string& tag, double x, double width, bool on) {
  PdfTags.push_back(tag);
  PdfX.push_back(x);
  PdfW.push_back(width);
  PdfOn.push_back(on);
}

void PdfBar::Highlight(platform::Graphics& g, int index, double x, double width, double height) {
  if (index != PdfHover) return;
  g.SetColor(index == PdfDown ? host_.Mix(Color::Hex(0xD3D8E0), Color::Hex(0x4A4D56))
                              : host_.Mix(Color::Hex(0xE3E7ED), Color::Hex(0x3A3C44)));
  g.FillRoundRect(x, 4, width, height - 9, 4);  // corner arcs of 8 by 8
}

void PdfBar::Paint(platform::Graphics& g) {
  const double W = g.Width(), H = g.Height();
  g.SetColor(host_.Mix(Color::Hex(0xE9E9EC), Color::Hex(0x3A3B42)));
  g.FillRect(0, H - 1, W, 1);

  PdfTags.clear();
  PdfX.clear();
  PdfW.clear();
  PdfOn.clear();
  g.SetFontSize(12);
  const Color label_on = host_.Mix(Color::Hex(0x3A3F47), Color::Hex(0xE4E6EA));
  const Color glyph_on = host_.Mix(Color::Hex(0x6B6F78), Color::Hex(0xB0B4BC));
  const Color off = host_.Mix(Color::Hex(0xC4C7CD), Color::Hex(0x6A6E76));
  const bool has_tab = host_.HasTab();

  double x = kStartX;
  for (int i = 0; i < 4; ++i) {
    const Button& button = kButtons[i];
    bool on = true;
    if (i == 1) on = host_.ZeltoInstalled();
    if (i == 2) on = has_tab && Text::StartsWithNoCase(host_.PageURL(), "http");
    const std::string label = button.translated ? Loc::T(button.label) : button.label;
    const double width = 36 + g.TextWidth(label) + 12;
    Append(button.tag, x, width, on);
    if (on) Highlight(g, i, x, width, H);
    if (i < 3) {
      constexpr PdfBarHost::Glyph glyphs[] = {PdfBarHost::Glyph::Preview, PdfBarHost::Glyph::Zelto,
                                              PdfBarHost::Glyph::Save};
      host_.DrawGlyph(g, glyphs[i], x + 21, H / 2, kGlyphSize, on ? glyph_on : off);
    } else {
      host_.DrawToolIcon(g, "print", x + 21, H / 2);
    }
    g.SetColor(on ? label_on : off);
    g.DrawText(label, x + 36, H / 2 + 4);
    x += width + 4;
  }

  const double zoom = has_tab ? host_.ZoomLevel() : 1.0;
  const std::string percent = Percent::Of(std::lround(zoom * 100));
  const double group = kZoomButton + g.TextWidth(percent) + 16 + kZoomButton;
  const double left = std::max((W - group) / 2, x + 20);
  const double right = left + group - kZoomButton;
  Append("zoomout", left, kZoomButton, true);
  Append("zoomin", right, kZoomButton, true);
  Highlight(g, 4, left, kZoomButton, H);
  Highlight(g, 5, right, kZoomButton, H);
  host_.DrawToolIcon(g, "zoomout", left + 15, H / 2);
  host_.DrawToolIcon(g, "zoomin", right + 15, H / 2);
  g.SetColor(label_on);
  g.DrawText(percent, left + 38, H / 2 + 4);
}

int PdfBar::PdfIndexAt(int x) const {
  for (std::size_t i = 0; i < PdfTags.size(); ++i)
    if (PdfX[i] <= x && x < PdfX[i] + PdfW[i]) return static_cast<int>(i);
  return -1;
}

bool PdfBar::MouseDown(int x) {
  PdfDown = PdfIndexAt(x);
  host_.Repaint();
  return true;
}

void PdfBar::MouseUp(int x) {
  const int index = PdfIndexAt(x);
  const int pressed = PdfDown;
  PdfDown = -1;
  host_.Repaint();
  if (index < 0 || index != pressed || !PdfOn[static_cast<std::size_t>(index)]) return;
  window_.HandleMenu(PdfTags[static_cast<std::size_t>(index)]);
}

void PdfBar::MouseMove(int x) {
  const int index = PdfIndexAt(x);
  if (index == PdfHover) return;
  PdfHover = index;
  host_.Repaint();
}

void PdfBar::MouseExit() {
  PdfHover = -1;
  host_.Repaint();
}

const char* PdfBar::ViewerScript() {
  return R"js((() => {
  if (location.protocol !== 'webkit-pdfjs-viewer:') return;
  const hide = () => {
    const style = document.createElement('style');
    style.textContent = '#toolbarContainer{display:none!important}#viewerContainer{top:0!important}';
    document.documentElement.appendChild(style);
  };
  if (document.documentElement) hide(); else document.addEventListener('DOMContentLoaded', hide);
  addEventListener('message', (event) => {
    // Only the viewer's own wrapping document speaks to it.
    if (event.source !== window.parent || !event.data || typeof event.data.dorvPdfZoom !== 'number') return;
    const app = window.PDFViewerApplication;
    const viewer = app && app.pdfViewer;
    if (!viewer || !viewer.pagesCount) return;
    const zoom = Math.min(3, Math.max(0.3, event.data.dorvPdfZoom));
    viewer.currentScaleValue = 'page-width';
    if (zoom !== 1) viewer.currentScale = viewer.currentScale * zoom;
  });
})();)js";
}

std::string PdfBar::ZoomScript(double zoom) {
  return "(() => { const frame = document.querySelector('iframe');"
         " if (frame) frame.contentWindow.postMessage({dorvPdfZoom: " +
         Numbers::Str(zoom) + "}, '*'); })();";
}

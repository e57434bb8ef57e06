#include "cards/fullscreen_notice.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "core/text.h"
#include "platform/graphics.h"
#include "platform/text_fit.h"
#include "theme/theme_palette.h"

namespace {

constexpr double kFontSize = 14;
constexpr double kPadding = 18;

platform::Font NoticeFont() {
  platform::Font font;
  font.size = kFontSize;
  return font;
}

// The site as the user knows it: the host, its "www." and any user information
// left out; the address itself for a page with no host (a file).
std::string SiteOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  std::string site = url.substr(scheme + 3);
  site = site.substr(0, site.find_first_of("/?#"));
  if (const std::size_t at = site.rfind('@'); at != std::string::npos) site = site.substr(at + 1);
  if (site.empty()) return url;
  site = Text::Lower(site);
  return site.rfind("www.", 0) == 0 ? site.substr(4) : site;
}

}  // namespace

FullscreenNotice::FullscreenNotice(FullscreenNoticeHost& host) : host_(host) {}

std::string FullscreenNotice::TextFor(const std::string& url) {
  return Loc::F("{1} est en plein écran. Appuyez sur Échap pour quitter.", SiteOf(url));
}

void FullscreenNotice::PageEntered(const std::string& url) {
  text_ = TextFor(url);
  const double width = platform::MeasureText(text_, NoticeFont()).width + 2 * kPadding + 2;
  host_.PlaceFullscreenNotice(static_cast<int>(std::ceil(std::min<double>(width, kMaxWidth))), kHeight);
  if (!shown_) host_.SetFullscreenNoticeShown(true);
  shown_ = true;
  host_.RepaintFullscreenNotice();
  hide_timer_.Start(kShownMs, [this] { Hide(); });
}

void FullscreenNotice::PageLeft() { Hide(); }

void FullscreenNotice::Hide() {
  hide_timer_.Cancel();
  if (!shown_) return;
  shown_ = false;
  host_.SetFullscreenNoticeShown(false);
}

void FullscreenNotice::Paint(platform::Graphics& g) const {
  const double w = g.Width(), h = g.Height();
  Theme::DrawCardBack(g, 0.5, 0.5, w - 1, h - 1, 10);
  g.SetFont(NoticeFont());
  g.SetColor(Theme::Ink());
  g.DrawText(platform::FitText(g, text_, w - 2 * kPadding), kPadding, h / 2 + kFontSize / 2 - 2);
}

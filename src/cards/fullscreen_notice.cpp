#include "cards/fullscreen_notice.h"

#include "cards/one_line_card.h"
#include "core/loc.h"
#include "core/text.h"

namespace {

constexpr OneLineCard::Look kLook{.font_size = 14, .padding = 18, .radius = 10};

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
  host_.PlaceFullscreenNotice(OneLineCard::WidthFor(text_, kLook, kMaxWidth), kHeight);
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

void FullscreenNotice::Paint(platform::Graphics& g) const { OneLineCard::Paint(g, text_, kLook); }

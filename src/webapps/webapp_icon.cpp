// A web app's icon from the site's largest icon: the icons of its web app
// manifest, its apple-touch-icon and its link icons, largest first. Found
// after the web app is made (it starts with the drawn letter icon) and taken
// only when it is at least kMinIconSide pixels on its shorter side.
#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/numbers.h"
#include "core/text.h"
#include "platform/http.h"
#include "platform/picture_pixels.h"
#include "tab/favicons.h"
#include "webapps/webapps.h"

namespace WebApps {
namespace {

constexpr std::size_t kMaxPageBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxManifestBytes = 256 * 1024;
constexpr std::size_t kMaxImageBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxTried = 6;
constexpr int kMaxIconSide = 2048;
constexpr int kTimeoutSeconds = 30;
constexpr std::int64_t kTouchIconSide = 180;  // what an apple-touch-icon without sizes is drawn at

std::string Origin(const std::string& url) { return Favicons::OriginOf(url); }

// An address of the page's, made absolute.
std::string Absolute(std::string href, const std::string& base) {
  for (std::size_t p = 0; (p = href.find("&amp;", p)) != std::string::npos; ++p) href.replace(p, 5, "&");
  href = Text::Trim(href);
  if (href.empty() || Text::StartsWithNoCase(href, "data:")) return "";
  if (Text::StartsWithNoCase(href, "http://") || Text::StartsWithNoCase(href, "https://")) return href;
  if (href.starts_with("//")) return base.substr(0, base.find("//")) + href;
  if (href.starts_with("/")) return Origin(base) + href;
  const std::string folder = base.substr(0, base.find_first_of("?#"));
  return folder.substr(0, folder.rfind('/') + 1) + href;
}

// The largest side named by a "sizes" value ("16x16 192x192"); 0 for none or "any".
std::int64_t LargestSide(const std::string& sizes) {
  std::int64_t side = 0;
  for (const std::string& size : Text::Split(Text::LowerAscii(sizes), ' '))
    side = std::max(side, Numbers::WholePart64(Numbers::Val(size.substr(0, size.find('x')))));
  return side;
}

bool IsSvg(const std::string& url, const std::string& type) {
  const std::string path = Text::LowerAscii(url.substr(0, url.find_first_of("?#")));
  return path.ends_with(".svg") || Text::LowerAscii(type) == "image/svg+xml";
}

void AddCandidate(std::vector<IconCandidate>& list, IconCandidate candidate) {
  if (candidate.url.empty()) return;
  if (std::none_of(list.begin(), list.end(), [&](const IconCandidate& c) { return c.url == candidate.url; }))
    list.push_back(std::move(candidate));
}

// A PNG, or the best image of an icon file, no larger than kMaxIconSide on a side.
std::optional<platform::Picture> DecodeIcon(std::string_view bytes) {
  const std::string converted = Favicons::IcoBest(bytes);
  if (!converted.empty()) bytes = converted;
  if (bytes.empty()) return std::nullopt;
  return platform::DecodePNG(bytes, kMaxIconSide);
}

// One search: the page, then its manifest, then the candidates largest first.
struct Search : std::enable_shared_from_this<Search> {
  std::string id, name, url;
  std::vector<IconCandidate> candidates;
  std::size_t next = 0;

  void Get(const std::string& address, std::size_t limit, std::function<void(const std::string&)> done) {
    platform::HttpRequest request;
    request.url = address;
    request.timeout_seconds = kTimeoutSeconds;
    request.max_memory_bytes = limit;
    request.use_cookies = false;
    platform::HttpHandlers handlers;
    handlers.on_complete = [done](const platform::HttpResult& result) {
      done(result.status >= 200 && result.status <= 299 ? result.body : std::string());
    };
    handlers.on_error = [done](const platform::HttpError&) { done(""); };
    platform::HttpConnection::Start(std::move(request), std::move(handlers));
  }

  void Begin() {
    auto self = shared_from_this();
    Get(url, kMaxPageBytes, [self](const std::string& page) {
      self->candidates = IconCandidates(page, self->url);
      const std::string manifest = ManifestAddress(page, self->url);
      if (manifest.empty()) return self->TryNext();
      self->Get(manifest, kMaxManifestBytes, [self, manifest](const std::string& json) {
        for (IconCandidate& c : ManifestIcons(json, manifest)) AddCandidate(self->candidates, std::move(c));
        self->TryNext();
      });
    });
  }

  void TryNext() {
    if (next == 0)
      std::stable_sort(candidates.begin(), candidates.end(),
                       [](const IconCandidate& a, const IconCandidate& b) { return a.side > b.side; });
    if (next >= candidates.size() || next >= kMaxTried) return;  // the letter icon stays
    auto self = shared_from_this();
    Get(candidates[next++].url, kMaxImageBytes, [self](const std::string& bytes) {
      std::optional<platform::Picture> picture = DecodeIcon(bytes);
      if (picture && std::min(picture->Width(), picture->Height()) >= kMinIconSide) {
        // Uninstalled meanwhile: nothing to draw.
        if (IndexOfId(self->id) >= 0) SetIcon(self->id, DrawIcon(self->name, self->url, &*picture));
        return;
      }
      self->TryNext();
    });
  }
};

}  // namespace

std::vector<IconCandidate> IconCandidates(std::string_view html, const std::string& page_url) {
  const std::string text = Text::LeftChars(html, kMaxPageBytes);
  std::vector<IconCandidate> found;
  for (std::size_t at = 0; (at = Text::FindAsciiNoCase(text, "<link", at)) != std::string::npos;) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    const std::string_view tag = std::string_view(text).substr(at, end + 1 - at);
    at = end + 1;
    const std::string rel = Text::LowerAscii(Favicons::AttrOf(tag, "rel"));
    if (rel.find("icon") == std::string::npos || rel.find("mask") != std::string::npos) continue;
    const std::string href = Absolute(Favicons::AttrOf(tag, "href"), page_url);
    if (IsSvg(href, Favicons::AttrOf(tag, "type"))) continue;
    std::int64_t side = LargestSide(Favicons::AttrOf(tag, "sizes"));
    if (side == 0 && rel.find("apple-touch-icon") != std::string::npos) side = kTouchIconSide;
    AddCandidate(found, {href, side});
  }
  // Where the site declares none, the usual place of the touch icon.
  const std::string origin = Origin(page_url);
  if (!origin.empty()) AddCandidate(found, {origin + "/apple-touch-icon.png", kTouchIconSide});
  return found;
}

std::string ManifestAddress(std::string_view html, const std::string& page_url) {
  const std::string text = Text::LeftChars(html, kMaxPageBytes);
  for (std::size_t at = 0; (at = Text::FindAsciiNoCase(text, "<link", at)) != std::string::npos;) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    const std::string_view tag = std::string_view(text).substr(at, end + 1 - at);
    at = end + 1;
    if (Text::LowerAscii(Favicons::AttrOf(tag, "rel")) == "manifest")
      return Absolute(Favicons::AttrOf(tag, "href"), page_url);
  }
  return "";
}

std::vector<IconCandidate> ManifestIcons(std::string_view json, const std::string& manifest_url) {
  std::vector<IconCandidate> found;
  const nlohmann::json manifest = nlohmann::json::parse(json, nullptr, false);
  if (!manifest.is_object() || !manifest.contains("icons") || !manifest["icons"].is_array()) return found;
  for (const nlohmann::json& icon : manifest["icons"]) {
    if (!icon.is_object() || !icon.contains("src") || !icon["src"].is_string()) continue;
    const std::string type = icon.contains("type") && icon["type"].is_string() ? icon["type"].get<std::string>() : "";
    const std::string sizes =
        icon.contains("sizes") && icon["sizes"].is_string() ? icon["sizes"].get<std::string>() : "";
    const std::string src = Absolute(icon["src"].get<std::string>(), manifest_url);
    if (!IsSvg(src, type)) AddCandidate(found, {src, LargestSide(sizes)});
  }
  return found;
}

void FindSiteIcon(const std::string& id, const std::string& name, const std::string& url) {
  auto search = std::make_shared<Search>();
  search->id = id;
  search->name = name;
  search->url = url;
  search->Begin();
}

}  // namespace WebApps

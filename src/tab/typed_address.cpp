#include "tab/typed_address.h"

#include <algorithm>
#include <vector>

#include "core/settings_browsing.h"
#include "core/text.h"
#include "siteperms/site_perms.h"
#include "core/history_store.h"
#include "core/host_key.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/web_address.h"
#include "platform/crypto.h"
#include "tab/external_link.h"

namespace TypedAddress {

namespace {

constexpr std::size_t kHistoryScan = 2000;

}  // namespace

bool HostLike(const std::string& text) {
  // The search for "." starts at index 1, so ".net" alone is no host while "a.b" is.
  return text.find(' ') == std::string::npos &&
         (text.find('.', 1) != std::string::npos || Text::StartsWithNoCase(text, "localhost"));
}

Address WithScheme(const std::string& input) {
  std::string text = input;
  // A text without any "/" gets one at the end of its host, before a query or fragment.
  if (text.find('/') == std::string::npos) text.insert(std::min(text.find_first_of("?#"), text.size()), "/");
  if (Text::StartsWithNoCase(text, "localhost") || SitePerms::IsLocalHost(Vault::HostOfURL("https://" + text)))
    return {"http://" + text, false};
  return {"https://" + text, true};
}

Address Normalize(const std::string& input) {
  std::string text = Text::Trim(input);
  if (text.empty()) return {};
  for (const char* scheme : {"http://", "https://", "file:", "about:"})
    if (Text::StartsWithNoCase(text, scheme)) return {text, false};
  if (!HostLike(text)) return {EngineURL() + "?q=" + platform::crypto::UrlEncode(text), false};
  return WithScheme(text);
}

Typed Read(const std::string& input) {
  std::string text = Text::Trim(input);
  if (ExternalLink::LooksLikeEmail(text)) text = "mailto:" + text;
  if (ExternalLink::IsExternal(text)) return {Typed::External, text, false};
  Address address = Normalize(text);
  if (address.url.empty()) return {};
  return {Typed::Load, address.url, address.guessed};
}

std::string HomePage(const std::string& input) {
  const std::string text = Text::Trim(input);
  if (text.empty()) return "";
  for (const char* scheme : {"http://", "https://", "file:", "about:"})
    if (Text::StartsWithNoCase(text, scheme)) return text;
  return HostLike(text) ? WithScheme(text).url : "https://" + text;
}

std::string EngineURL() {
  const std::string& name = Settings::Browsing().EngineName;
  if (Text::EqualsNoCase(name, "Google")) return "https://www.google.com/search";
  if (Text::EqualsNoCase(name, "DuckDuckGo")) return "https://duckduckgo.com/";
  if (Text::EqualsNoCase(name, "Ecosia")) return "https://www.ecosia.org/search";
  // Any unknown or empty engine name ends up here, so the result is never empty.
  return "https://www.bing.com/search";
}

std::string WwwVariant(const std::string& url) {
  std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  return url.substr(0, scheme + 3) + "www." + url.substr(scheme + 3);
}

bool IsBareDomain(const std::string& url) {
  std::string lower = Text::Lower(url);
  std::size_t start;
  if (lower.rfind("https://", 0) == 0)
    start = 8;
  else if (lower.rfind("http://", 0) == 0)
    start = 7;
  else
    return false;
  std::string host = lower.substr(start);
  host = host.substr(0, host.find_first_of("/?#\\"));
  if (host.find_first_of("@:") != std::string::npos) return false;
  std::vector<std::string> labels = Text::Split(host, '.');
  if (labels.size() == 2) {
    const std::string &first = labels[0], &second = labels[1];
    if (first.empty() || second.empty() || first == "www" || first.find("localhost") != std::string::npos)
      return false;
    // A numeric last label, as in "10.1", is no domain; "0" needs its own test because its value
    // is not above zero.
    return !(Numbers::Val(second) > 0 || second == "0");
  }
  if (labels.size() == 3) {
    // Three labels pass only with one of these in the middle: "shop.co.zz" does, "blog.shop.test"
    // does not.
    static const char* const kSecondLevel[] = {"co", "com", "org", "net", "gov", "ac", "edu"};
    if (labels[0].empty() || labels[0] == "www") return false;
    for (const char* part : kSecondLevel)
      if (labels[1] == part) return true;
  }
  return false;
}

std::string PreferredURL(const std::string& url) {
  if (!IsBareDomain(url)) return url;
  std::string host = WebAddress::RawHost(url);
  if (host.empty()) return url;
  // The list is asked first, so it wins even over a visit to the bare form.
  if (Settings::WwwOnlyHas(host)) return WwwVariant(url);
  const std::string www = "www." + host;
  bool www_seen = false;
  std::size_t n = std::min(Settings::History().URLs().size(), kHistoryScan);
  for (std::size_t i = 0; i < n; ++i) {
    std::string seen = WebAddress::RawHost(Settings::History().URLs()[i]);
    if (seen == host) return url;  // the bare form was visited
    if (seen == www) www_seen = true;
  }
  return www_seen ? WwwVariant(url) : url;
}

}  // namespace TypedAddress

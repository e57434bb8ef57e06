#include "pageservices/cookie_jar.h"

#include "core/text.h"
#include "platform/webview.h"

namespace CookieJar {
namespace {

std::vector<Cookie> mMirror;
bool mBusy = false;  // a read of the web views' cookies is outstanding

// The lower-case host of an address, without user information and port.
std::string HostPart(const std::string& url) {
  std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "";
  std::string host = Text::Lower(url.substr(scheme + 3));
  host = host.substr(0, host.find_first_of("/?#\\"));
  if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  return host.substr(0, host.find(':'));
}

std::string PathPart(const std::string& url) {
  std::size_t scheme = url.find("://");
  std::string rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::size_t slash = rest.find('/');
  return slash == std::string::npos ? "/" : rest.substr(slash);
}

// A domain with a leading "." takes its subdomains too; one without is the
// host's own cookie (set without a Domain attribute).
bool DomainMatches(const std::string& host, std::string domain) {
  domain = Text::Lower(domain);
  if (domain.empty() || domain[0] != '.') return host == domain;
  domain.erase(0, 1);
  if (domain.empty()) return false;
  return host == domain ||
         (host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
          host[host.size() - domain.size() - 1] == '.');
}

bool PathMatches(const std::string& path, const std::string& cookie_path) {
  if (cookie_path.empty() || path == cookie_path) return true;
  if (path.compare(0, cookie_path.size(), cookie_path) != 0) return false;
  return cookie_path.back() == '/' || path[cookie_path.size()] == '/';
}

}  // namespace

void Refresh() {
  if (mBusy) return;  // the answer on its way refreshes the mirror
  mBusy = true;
  platform::WebContext::Shared().ReadCookies([](std::optional<std::vector<platform::WebCookie>> read) {
    mBusy = false;
    std::vector<Cookie> cookies;
    if (read)
      for (platform::WebCookie& c : *read)
        cookies.push_back(
            {std::move(c.name), std::move(c.value), Text::Lower(c.domain), std::move(c.path), c.secure});
    ReplaceMirror(std::move(cookies));
  });
}

void ReplaceMirror(std::vector<Cookie> cookies) { mMirror = std::move(cookies); }

std::string HeaderFor(const std::string& url) {
  std::string host = HostPart(url);
  if (host.empty()) return "";
  bool https = Text::StartsWithNoCase(url, "https://");
  std::string path = PathPart(url);
  std::string header;
  for (const Cookie& c : mMirror) {
    if ((c.secure && !https) || !DomainMatches(host, c.domain) || !PathMatches(path, c.path)) continue;
    if (!header.empty()) header += "; ";
    header += c.name + "=" + c.value;
  }
  return header;
}

std::string SiteOf(const std::string& url) {
  std::string host = HostPart(url);
  if (host.empty()) return "";
  std::vector<std::string> labels = Text::Split(host, '.');
  std::size_t n = labels.size();
  if (n <= 2) return host;
  static const char* const kSecondLevel[] = {"co", "com", "org", "net", "gov", "ac", "edu"};
  std::size_t keep = 2;
  if (labels[n - 1].size() == 2)
    for (const char* part : kSecondLevel)
      if (labels[n - 2] == part) keep = 3;
  std::string site;
  for (std::size_t i = n - keep; i < n; ++i) site += (site.empty() ? "" : ".") + labels[i];
  return site;
}

}  // namespace CookieJar

#include "core/web_address.h"

#include "core/text.h"

namespace WebAddress {
namespace {

bool IsNumber(std::string_view part) {
  if (part.empty() || part.size() > 3) return false;
  for (char c : part)
    if (c < '0' || c > '9') return false;
  return std::stoi(std::string(part)) <= 255;
}

bool IsLoopbackIPv4(std::string_view host) {
  int parts = 0;
  for (std::size_t start = 0;;) {
    const std::size_t dot = host.find('.', start);
    if (!IsNumber(host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
      return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4 && host.substr(0, 4) == "127.";
}

// The host at the start of what follows an address's "scheme://": up to the path, query or fragment, without
// the user before an '@' nor the port; an IPv6 literal with its brackets (none without its closing one).
std::string_view HostAtStart(std::string_view rest) {
  std::string_view host = rest.substr(0, rest.find_first_of("/?#\\"));
  if (auto at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  if (!host.empty() && host[0] == '[') return host.substr(0, host.find(']') + 1);
  return host.substr(0, host.find(':'));
}

bool IsSlash(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string RawHost(const std::string& text) {
  const std::string url = Text::Trim(text);
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "";
  return Text::Lower(HostAtStart(std::string_view(url).substr(scheme + 3)));
}

std::string_view SiteHostIn(std::string_view url) {
  url = Text::Trimmed(url);
  std::size_t scheme = 0;
  if (Text::StartsWithNoCase(url, "https:"))
    scheme = 6;
  else if (Text::StartsWithNoCase(url, "http:"))
    scheme = 5;
  if (!scheme || url.size() < scheme + 2 || !IsSlash(url[scheme]) || !IsSlash(url[scheme + 1])) return {};
  std::string_view host = HostAtStart(url.substr(scheme + 2));
  if (host.size() >= 4 && Text::StartsWithNoCase(host, "www.")) host.remove_prefix(4);
  return host;
}

std::string WebHost(const std::string& url) {
  const std::string text = Text::Trim(url);
  if (!Text::StartsWithNoCase(text, "https://") && !Text::StartsWithNoCase(text, "http://")) return "";
  std::string host = RawHost(text);
  return host.rfind("www.", 0) == 0 ? host.substr(4) : host;
}

bool IsLoopbackHost(std::string_view address) {
  std::string_view host = address.substr(0, address.find_first_of("/?#\\"));
  if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  if (!host.empty() && host.front() == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  const std::string name = Text::LowerAscii(host);
  if (name == "localhost" || name == "[::1]") return true;
  constexpr std::string_view kLocal = ".localhost";
  if (name.size() > kLocal.size() && name.ends_with(kLocal)) return true;
  return IsLoopbackIPv4(name);
}

}  // namespace WebAddress

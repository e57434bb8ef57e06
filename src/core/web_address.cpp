#include "core/web_address.h"

#include "core/text.h"

namespace WebAddress {

std::string RawHost(const std::string& text) {
  std::string url = Text::Trim(text);
  std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "";
  std::string host = url.substr(scheme + 3);
  host = host.substr(0, host.find_first_of("/?#\\"));
  if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  if (!host.empty() && host[0] == '[') {
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return Text::Lower(host);
}

std::string WebHost(const std::string& url) {
  const std::string text = Text::Trim(url);
  if (!Text::StartsWithNoCase(text, "https://") && !Text::StartsWithNoCase(text, "http://")) return "";
  std::string host = RawHost(text);
  return host.rfind("www.", 0) == 0 ? host.substr(4) : host;
}

}  // namespace WebAddress

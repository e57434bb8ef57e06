#include "tab/typed_address.h"

#include <algorithm>

#include "core/text.h"
#include "siteperms/site_perms.h"
#include "core/host_key.h"

namespace TypedAddress {

bool HostLike(const std::string& text) {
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

std::string HomePage(const std::string& input) {
  const std::string text = Text::Trim(input);
  if (text.empty()) return "";
  for (const char* scheme : {"http://", "https://", "file:", "about:"})
    if (Text::StartsWithNoCase(text, scheme)) return text;
  return HostLike(text) ? WithScheme(text).url : "https://" + text;
}

}  // namespace TypedAddress

/*
 * Completes addresses by their prefix and judges them by the text before the first colon; neither
 * looks at whether the rest is well formed.
 */
#include "favorites/fav_address.h"

#include "core/text.h"
#include "core/web_address.h"

namespace FavAddress {

bool IsLoopbackHost(std::string_view address) { return WebAddress::IsLoopbackHost(address); }

std::string WithScheme(const std::string& address) {
  return (IsLoopbackHost(address) ? "http://" : "https://") + address;
}

std::string Completed(const std::string& address) {
  for (std::string_view scheme : {"http://", "https://", "file:"})
    if (Text::StartsWithNoCase(address, scheme)) return address;
  return WithScheme(address);
}

bool CanOpen(std::string_view url) {
  const std::size_t colon = url.find(':');
  // A bare "localhost:8080" gives the scheme "localhost" and is refused, so an address is
  // completed before it is asked about.
  if (colon == std::string_view::npos) return false;
  const std::string scheme = Text::LowerAscii(url.substr(0, colon));
  return scheme == "http" || scheme == "https" || scheme == "file" || scheme == "about";
}

}  // namespace FavAddress

#include "favorites/fav_address.h"

#include "core/text.h"

namespace FavAddress {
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

}  // namespace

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
  if (colon == std::string_view::npos) return false;
  const std::string scheme = Text::LowerAscii(url.substr(0, colon));
  return scheme == "http" || scheme == "https" || scheme == "file" || scheme == "about";
}

}  // namespace FavAddress

/*
 * Reduces addresses to host keys and groups those keys by site. HostOfURL makes the key,
 * RegistrableOf shortens it with the public suffix table, and SameSite compares two keys through
 * RegistrableOf when they are not already equal.
 */
#include "core/host_key.h"

#include <vector>

#include "core/text.h"
#include "platform/public_suffix.h"

namespace Vault {

std::string HostOfURL(std::string_view address) {
  std::string text = Text::Trim(address);
  for (char& c : text)
    if (c == '\\') c = '/';
  // Only the scheme test needs a lower-case copy; the port is kept as written.
  bool https = Text::StartsWithNoCase(text, "https://");
  bool http = !https && Text::StartsWithNoCase(text, "http://");
  std::string_view rest(text);
  if (https)
    rest.remove_prefix(8);
  else if (http)
    rest.remove_prefix(7);
  for (char mark : {'/', '?', '#'}) rest = rest.substr(0, rest.find(mark));
  if (size_t at = rest.find('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);

  std::string_view host = rest, port;
  if (size_t colon = rest.find(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
  }
  std::string key = Text::Lower(host);
  if (key.rfind("www.", 0) == 0) key.erase(0, 4);
  if (key.empty() || port.empty()) return key;
  if ((https && port == "443") || (http && port == "80")) return key;
  key += ':';
  key += port;
  return key;
}

void InitSuffixes() { platform::public_suffix::Load(); }

std::string RegistrableOf(std::string_view hostKey) {
  std::string lower = Text::Lower(hostKey);
  std::string host = lower, portPart;
  if (size_t colon = lower.find(':'); colon != std::string::npos) {
    host = lower.substr(0, colon);
    portPart = lower.substr(colon);
  }
  if (host.empty()) return "";
  std::vector<std::string> labels = Text::Split(host, '.');
  if (labels.size() < 2) return host + portPart;
  const std::string& last = labels.back();
  if (last.empty() || (last[0] >= '0' && last[0] <= '9')) return host + portPart;

  InitSuffixes();
  // Longest suffix first, so that a deeper entry wins over one that ends it.
  // Suffixes of one label are never entries.
  size_t found = labels.size() - 1;
  size_t offset = 0;
  // With co.uk listed, shop.example.co.uk matches at label 2, and the result starts one label
  // earlier: example.co.uk. Without a match the last two labels remain.
  for (size_t i = 0; i + 1 < labels.size(); ++i) {
    if (platform::public_suffix::IsListed(std::string_view(host).substr(offset))) {
      found = i;
      break;
    }
    offset += labels[i].size() + 1;
  }
  // The host is itself a listed suffix: no label precedes it, and found - 1 would wrap around.
  if (found == 0) return host + portPart;
  std::string out;
  for (size_t i = found - 1; i < labels.size(); ++i) {
    if (i != found - 1) out += '.';
    out += labels[i];
  }
  return out + portPart;
}

bool SameSite(std::string_view host1, std::string_view host2) {
  if (host1.empty() || host2.empty()) return false;
  if (Text::EqualsNoCase(host1, host2)) return true;
  // The port part stays in the result, so keys with different ports are different sites.
  std::string r1 = RegistrableOf(host1);
  if (r1.empty()) return false;
  return Text::EqualsNoCase(r1, RegistrableOf(host2));
}

}  // namespace Vault

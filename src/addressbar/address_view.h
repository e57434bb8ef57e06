#pragma once
// What the idle address capsule shows of the current page: its security
// state, and its address split into the parts painted apart (the registrable
// domain stands out, the rest is muted).

#include <array>
#include <optional>
#include <string>

namespace AddressView {

enum Security { kNone = 0, kSecure = 1, kNotSecure = 2, kOpenedBlank = 3 };

// What the security state is judged on.
struct PageFacts {
  bool has_tab = false;
  std::string page_url;
  std::string error_for_url;  // the failed address while the error page stands in for it
  // Whether the TLS layer trusted the page's certificate; none when it gave no certificate.
  std::optional<bool> certificate_trusted;
  std::string opener_host;  // the host of the page that opened the tab on a blank page
};

// kNone for no tab, the program's pages and other schemes; kSecure for an
// https page that loaded with a trusted certificate; kNotSecure for plain
// http, and for an https address that failed to load, came with no
// certificate or with one not trusted; kOpenedBlank for about:blank that a
// page opened, known by the opener's host.
int SecurityState(const PageFacts& page);

// The scheme shown ("http://" for plain HTTP, else empty), the sub-domains
// each followed by ".", the registrable domain (the whole text for anything
// that is not an http or https address), and the port with the path, query
// and fragment (empty for a bare "/").
using Parts = std::array<std::string, 4>;
Parts SplitAddress(const std::string& url);

// The host as the capsule shows it: the Unicode form of an internationalised
// host when all its letters are of one writing system, else its "xn--" form,
// so that a host mixing look-alike letters stands out.
std::string ShownHost(const std::string& host);

}  // namespace AddressView

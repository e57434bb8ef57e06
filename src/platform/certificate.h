#pragma once
// The server certificate of the page a web view shows, as the TLS layer gave it.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class WebView;

struct CertificateInfo {
  std::string subject;  // distinguished names as "CN=host,O=Company,..."; empty when not given
  std::string issuer;
  std::optional<std::int64_t> not_before;  // seconds since 1970, UTC
  std::optional<std::int64_t> not_after;
  bool trusted = false;  // the TLS layer found no fault with it
};

// None when the page came over no TLS connection (or has not loaded yet).
std::optional<CertificateInfo> CertificateOf(const WebView& view);
// Only whether the TLS layer found no fault with that certificate; none as above.
std::optional<bool> CertificateTrusted(const WebView& view);

}  // namespace platform

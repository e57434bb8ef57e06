#pragma once
// The server certificate of the page a web view shows, as the TLS layer gave
// it, read in process: the texts are written the way certificate tools print
// them, so the site card shows what a user would find elsewhere.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WebView;

// What the TLS layer found wrong with a certificate, as flags.
enum CertificateFault : unsigned {
  kUnknownIssuer = 1u << 0,  // no authority this machine trusts vouches for it (self-signed among others)
  kWrongHost = 1u << 1,      // made out for another name than the site's
  kNotYetValid = 1u << 2,
  kExpired = 1u << 3,
  kRevoked = 1u << 4,
  kInsecure = 1u << 5,       // a signature or key too weak to count
  kOtherFault = 1u << 6,
};

struct CertificateInfo {
  std::string subject;  // distinguished names as "C = US, O = Company, CN = host"; empty when not given
  std::string issuer;
  std::optional<std::int64_t> not_before;  // seconds since 1970, UTC
  std::optional<std::int64_t> not_after;
  std::string not_before_text;  // as printed: "Mar  5 12:00:00 2027 GMT"
  std::string not_after_text;
  std::string serial;         // "4660 (0x1234)" when short, else "0a:1b:…"
  std::string signature;      // "sha256WithRSAEncryption"
  std::string key_algorithm;  // "rsaEncryption", "id-ecPublicKey"
  std::string key_size;       // "2048 bits"
  std::vector<std::string> names;  // the DNS entries of its alternative names, in order
  std::string fingerprint;    // SHA-256 of the DER, "AB:CD:…"
  bool trusted = false;       // the TLS layer found no fault with it
  unsigned faults = 0;        // CertificateFault flags; 0 when trusted
};

// A certificate read from its DER bytes; none for bytes that are not one.
std::optional<CertificateInfo> CertificateFromDer(std::string_view der);
// None when the page came over no TLS connection (or has not loaded yet).
std::optional<CertificateInfo> CertificateOf(const WebView& view);
// Only whether the TLS layer found no fault with that certificate; none as above.
std::optional<bool> CertificateTrusted(const WebView& view);

}  // namespace platform

#include "addressbar/address_view.h"

#include <vector>

#include "core/own_page.h"
#include "core/text.h"
#include "platform/host_names.h"
#include "platform/public_suffix.h"

namespace AddressView {

namespace {

bool IsNumber(const std::string& label) {
  if (label.empty()) return false;
  for (const char c : label)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsAscii(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// How many labels at the end form the registrable domain: one more than the
// longest public suffix of two labels or more, else the last two.
std::size_t DomainLabels(const std::vector<std::string>& labels) {
  const std::size_t n = labels.size();
  if (n == 4 && IsNumber(labels[0]) && IsNumber(labels[1]) && IsNumber(labels[2]) && IsNumber(labels[3]))
    return n;
  platform::public_suffix::Load();
  for (std::size_t first = 0; first + 1 < n; ++first) {
    std::string suffix;
    for (std::size_t i = first; i < n; ++i) suffix += (i == first ? "" : ".") + Text::Lower(labels[i]);
    if (platform::public_suffix::IsListed(suffix)) return std::min(n, n - first + 1);
  }
  return std::min<std::size_t>(n, 2);
}

}  // namespace

int SecurityState(const PageFacts& page) {
  if (!page.has_tab) return kNone;
  std::string url = page.page_url;
  bool failed = false;
  if (!page.error_for_url.empty() && Text::ContainsNoCase(url, "rezuvid_erreur.html")) {
    url = page.error_for_url;
    failed = true;
  }
  if (OwnPage::IsNewTab(url)) return kNone;
  if (!page.opener_host.empty() && Text::EqualsNoCase(url, "about:blank")) return kOpenedBlank;
  // Only the engine's word that the certificate of the load it committed is valid closes the padlock.
  if (Text::StartsWithNoCase(url, "https://"))
    return !failed && page.certificate_trusted == true ? kSecure : kNotSecure;
  if (Text::StartsWithNoCase(url, "http://")) return kNotSecure;
  return kNone;
}

Parts SplitAddress(const std::string& url) {
  std::string scheme, p;
  if (Text::StartsWithNoCase(url, "https://")) {
    p = url.substr(8);
  } else if (Text::StartsWithNoCase(url, "http://")) {
    scheme = "http://";
    p = url.substr(7);
  } else {
    return {"", "", url, ""};
  }
  // A backslash ends the host as a slash does for the engine, so that
  // "evil.test\\@bank.test" cannot pass for bank.test.
  const std::size_t e = std::min(p.find_first_of("/?#\\"), p.size());
  std::string host = p.substr(0, e);
  std::string rest = p.substr(e);
  // User information is never shown: "bank.test@evil.test" would lend the
  // real host a name that is not its own, and a password has no place here.
  if (const std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  if (rest == "/") rest.clear();
  std::string port;
  // A bracketed IPv6 host keeps its colons; the port follows the bracket.
  const std::size_t colon = host.find(':', host.starts_with('[') ? std::min(host.find(']'), host.size()) : 0);
  if (colon != std::string::npos) {
    port = host.substr(colon);
    host.resize(colon);
  }
  if (host.starts_with('[')) return {scheme, "", host, port + rest};
  host = ShownHost(host);
  const std::vector<std::string> labels = Text::Split(host, '.');
  const std::size_t n = labels.size();
  const std::size_t k = DomainLabels(labels);
  std::string prefix, domain;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < n - k)
      prefix += labels[i] + ".";
    else
      domain += (i == n - k ? "" : ".") + labels[i];
  }
  return {scheme, prefix, domain, port + rest};
}

std::string ShownHost(const std::string& host) {
  if (IsAscii(host) && Text::FindAsciiNoCase(host, "xn--") == std::string::npos) return host;
  const std::string unicode = platform::host_names::ToUnicode(host);
  if (platform::host_names::ScriptCount(unicode) <= 1) return unicode;
  return platform::host_names::ToAscii(host);
}

}  // namespace AddressView

#pragma once
// What the site information card says about a page: its host, whether the
// connection is encrypted, and the certificate's holder, issuer and dates as
// the TLS layer gave them. Texts are translated.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/certificate.h"

namespace SiteInfo {

struct Row {
  std::string label;
  std::string value;
};

struct Report {
  std::string host;
  bool secure = false;      // the page came over https
  bool cert_valid = true;   // false only for a certificate read and out of its dates
  std::string title;        // "Connexion sécurisée", "Connexion non sécurisée" or "Certificat non valide"
  std::string sentence;     // one line under the title
  std::vector<Row> rows;    // rows with an empty value are left out
};

// The host of an address as the card shows it: lower-cased, only letters,
// digits, "." and "-" kept, without user name, port or path.
std::string HostOf(const std::string& url);
// One attribute ("CN", "O") of a distinguished name written "CN=a,O=b" or
// "/CN=a/O=b", letter case of the key ignored; empty when absent.
std::string DNField(const std::string& name, const std::string& key);
// The report on url, with the certificate the web view gave (none for http,
// or when none came), judged at now (seconds since 1970).
Report Build(const std::string& url, const std::optional<platform::CertificateInfo>& cert, std::int64_t now);

}  // namespace SiteInfo

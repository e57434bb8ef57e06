// A server's certificate as its DER bytes, read into the site card's rows.
#include <optional>
#include <string>

#include "fuzz_home.h"
#include "platform/certificate.h"
#include "siteperms/site_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  const std::string der(fuzzhome::Bytes(data, size));
  std::optional<platform::CertificateInfo> cert = platform::CertificateFromDer(der);
  for (const bool trusted : {true, false}) {
    if (cert) cert->trusted = trusted;
    SiteInfo::Report report;
    report.Now = [] { return std::int64_t{1767225600}; };
    report.Host = "www.shop.example";
    report.IsSecure = true;
    report.ParseAndShow(cert);
    report.Title();
    report.Sentence();
  }
  if (cert) {
    SiteInfo::FrenchDate(cert->not_after_text);
    SiteInfo::DNField(cert->subject, "CN");
    SiteInfo::NamesText(cert->names);
  }
  return 0;
}

#include "platform/certificate.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <webkit2/webkit2.h>

#include <ctime>
#include <memory>
#include <utility>

#include "platform/certificate_native.h"
#include "platform/native.h"
#include "platform/webview.h"

namespace platform {
namespace {

struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};

std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return size > 0 && data ? std::string(data, static_cast<std::size_t>(size)) : "";
}

std::string NameText(const X509_NAME* name) {
  if (!name) return "";
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  if (!bio) return "";
  // One line as the certificate tools print it, UTF-8 kept as it is.
  if (X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB) < 0) return "";
  return BioText(bio.get());
}

void ReadTime(const ASN1_TIME* time, std::string& text, std::optional<std::int64_t>& seconds) {
  if (!time) return;
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  if (bio && ASN1_TIME_print(bio.get(), time) == 1) text = BioText(bio.get());
  std::tm tm{};
  if (ASN1_TIME_to_tm(time, &tm) == 1) seconds = static_cast<std::int64_t>(timegm(&tm));
}

std::string Hex(const unsigned char* bytes, std::size_t size, bool upper) {
  static const char* const kLower = "0123456789abcdef";
  static const char* const kUpper = "0123456789ABCDEF";
  const char* digits = upper ? kUpper : kLower;
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    if (i) out += ':';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::string SerialText(const ASN1_INTEGER* serial) {
  if (!serial) return "";
  BIGNUM* number = ASN1_INTEGER_to_BN(serial, nullptr);
  if (!number) return "";
  std::string text;
  const bool negative = BN_is_negative(number);
  if (BN_num_bytes(number) <= 7) {
    const std::uint64_t value = BN_get_word(number);
    char line[64];
    std::snprintf(line, sizeof line, "%s%llu (%s0x%llx)", negative ? "-" : "",
                  static_cast<unsigned long long>(value), negative ? "-" : "",
                  static_cast<unsigned long long>(value));
    text = line;
  } else {
    std::string bytes(static_cast<std::size_t>(BN_num_bytes(number)), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
    text = (negative ? "(Negative)" : "") +
           Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), false);
  }
  BN_free(number);
  return text;
}

std::vector<std::string> DnsNames(X509* cert) {
  std::vector<std::string> names;
  auto* list = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
  if (!list) return names;
  for (int i = 0; i < sk_GENERAL_NAME_num(list); ++i) {
    const GENERAL_NAME* entry = sk_GENERAL_NAME_value(list, i);
    if (!entry || entry->type != GEN_DNS || !entry->d.dNSName) continue;
    const auto* data = ASN1_STRING_get0_data(entry->d.dNSName);
    const int size = ASN1_STRING_length(entry->d.dNSName);
    if (!data || size <= 0) continue;
    std::string name(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    if (name.find('\0') == std::string::npos) names.push_back(std::move(name));
  }
  GENERAL_NAMES_free(list);
  return names;
}

std::string LongName(int nid) {
  const char* name = nid == NID_undef ? nullptr : OBJ_nid2ln(nid);
  return name ? name : "";
}

}  // namespace

std::optional<CertificateInfo> CertificateFromDer(std::string_view der) {
  if (der.empty() || der.size() > (1u << 20)) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(der.data());
  std::unique_ptr<X509, X509Free> cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  if (!cert) return std::nullopt;
  CertificateInfo info;
  info.subject = NameText(X509_get_subject_name(cert.get()));
  info.issuer = NameText(X509_get_issuer_name(cert.get()));
  ReadTime(X509_get0_notBefore(cert.get()), info.not_before_text, info.not_before);
  ReadTime(X509_get0_notAfter(cert.get()), info.not_after_text, info.not_after);
  info.serial = SerialText(X509_get0_serialNumber(cert.get()));
  info.signature = LongName(X509_get_signature_nid(cert.get()));
  if (EVP_PKEY* key = X509_get0_pubkey(cert.get())) {
    info.key_algorithm = LongName(EVP_PKEY_get_base_id(key));
    if (const int bits = EVP_PKEY_get_bits(key); bits > 0) info.key_size = std::to_string(bits) + " bits";
  }
  info.names = DnsNames(cert.get());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (X509_digest(cert.get(), EVP_sha256(), digest, &size) == 1) info.fingerprint = Hex(digest, size, true);
  return info;
}

std::optional<CertificateInfo> CertificateFromGio(GTlsCertificate* certificate, GTlsCertificateFlags errors) {
  GByteArray* der = nullptr;
  g_object_get(certificate, "certificate", &der, nullptr);
  if (!der) return std::nullopt;
  std::optional<CertificateInfo> info =
      CertificateFromDer(std::string_view(reinterpret_cast<const char*>(der->data), der->len));
  g_byte_array_unref(der);
  if (!info) return info;
  info->trusted = errors == 0;
  static const std::pair<GTlsCertificateFlags, unsigned> kFaults[] = {
      {G_TLS_CERTIFICATE_UNKNOWN_CA, kUnknownIssuer}, {G_TLS_CERTIFICATE_BAD_IDENTITY, kWrongHost},
      {G_TLS_CERTIFICATE_NOT_ACTIVATED, kNotYetValid}, {G_TLS_CERTIFICATE_EXPIRED, kExpired},
      {G_TLS_CERTIFICATE_REVOKED, kRevoked},           {G_TLS_CERTIFICATE_INSECURE, kInsecure},
      {G_TLS_CERTIFICATE_GENERIC_ERROR, kOtherFault}};
  for (const auto& [flag, fault] : kFaults)
    if (errors & flag) info->faults |= fault;
  if (!info->trusted && info->faults == 0) info->faults = kOtherFault;
  return info;
}

std::optional<CertificateInfo> CertificateOf(const WebView& view) {
  GtkWidget* widget = NativeAccess::WidgetOf(view);
  if (!widget || !WEBKIT_IS_WEB_VIEW(widget)) return std::nullopt;
  GTlsCertificate* certificate = nullptr;  // owned by the web view
  GTlsCertificateFlags errors = static_cast<GTlsCertificateFlags>(0);
  if (!webkit_web_view_get_tls_info(WEBKIT_WEB_VIEW(widget), &certificate, &errors) || !certificate)
    return std::nullopt;
  return CertificateFromGio(certificate, errors);
}

std::optional<bool> CertificateTrusted(const WebView& view) {
  GtkWidget* widget = NativeAccess::WidgetOf(view);
  if (!widget || !WEBKIT_IS_WEB_VIEW(widget)) return std::nullopt;
  GTlsCertificate* certificate = nullptr;
  GTlsCertificateFlags errors = static_cast<GTlsCertificateFlags>(0);
  if (!webkit_web_view_get_tls_info(WEBKIT_WEB_VIEW(widget), &certificate, &errors) || !certificate)
    return std::nullopt;
  return errors == 0;
}

}  // namespace platform

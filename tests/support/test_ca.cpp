#include "support/test_ca.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace testsupport {

struct TestCA::Keys {
  EVP_PKEY* ca_key = nullptr;
  EVP_PKEY* stray_key = nullptr;
  EVP_PKEY* leaf_key = nullptr;
  X509_NAME* ca_name = nullptr;
  ~Keys() {
    EVP_PKEY_free(ca_key);
    EVP_PKEY_free(stray_key);
    EVP_PKEY_free(leaf_key);
    X509_NAME_free(ca_name);
  }
};

namespace {

void AddEntry(X509_NAME* name, const char* field, const std::string& value) {
  X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(value.c_str()),
                             -1, -1, 0);
}

}  // namespace

TestCA::TestCA() : keys_(std::make_unique<Keys>()) {
  keys_->ca_key = EVP_RSA_gen(2048);
  keys_->stray_key = EVP_RSA_gen(2048);
  keys_->leaf_key = EVP_EC_gen("prime256v1");
  keys_->ca_name = X509_NAME_new();
  if (!keys_->ca_key || !keys_->stray_key || !keys_->leaf_key || !keys_->ca_name)
    throw std::runtime_error("test authority could not make its keys");
  AddEntry(keys_->ca_name, "C", "FR");
  AddEntry(keys_->ca_name, "O", "Dorv Test Authority");
  AddEntry(keys_->ca_name, "CN", "Dorv Test CA");
}

TestCA::~TestCA() = default;

std::string TestCA::Issue(const LeafOptions& o) const {
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  BIGNUM* serial = nullptr;
  BN_hex2bn(&serial, o.serial_hex.c_str());
  BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert));
  BN_free(serial);
  ASN1_TIME_set(X509_getm_notBefore(cert), static_cast<time_t>(o.not_before));
  ASN1_TIME_set(X509_getm_notAfter(cert), static_cast<time_t>(o.not_after));
  X509_set_pubkey(cert, keys_->leaf_key);
  X509_NAME* subject = X509_get_subject_name(cert);
  if (!o.organisation.empty()) AddEntry(subject, "O", o.organisation);
  AddEntry(subject, "CN", o.common_name);
  X509_set_issuer_name(cert, o.self_signed ? subject : keys_->ca_name);
  if (!o.names.empty()) {
    std::string alt;
    for (const std::string& n : o.names) alt += (alt.empty() ? "DNS:" : ",DNS:") + n;
    alt += ",IP:127.0.0.1";  // not a name: left out of the names covered
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, nullptr, cert, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, alt.c_str())) {
      X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
  }
  EVP_PKEY* signer = o.self_signed ? keys_->leaf_key : o.stray_signature ? keys_->stray_key : keys_->ca_key;
  X509_sign(cert, signer, EVP_sha256());
  unsigned char* der = nullptr;
  const int size = i2d_X509(cert, &der);
  X509_free(cert);
  if (size <= 0) throw std::runtime_error("test authority could not write a certificate");
  std::string out(reinterpret_cast<const char*>(der), static_cast<std::size_t>(size));
  OPENSSL_free(der);
  return out;
}

bool TestCA::Signed(const std::string& der) const {
  const auto* p = reinterpret_cast<const unsigned char*>(der.data());
  X509* cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
  if (!cert) return false;
  const bool ok = X509_verify(cert, keys_->ca_key) == 1;
  X509_free(cert);
  return ok;
}

}  // namespace testsupport

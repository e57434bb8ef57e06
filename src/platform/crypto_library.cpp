// The OpenSSL functions the program calls, opened on first use instead of
// linked: libcrypto costs every start its loading (thousands of symbols to
// bind) while the program needs it only for the vault, certificates and
// signatures, all after the first window is up. Each function below stands
// in for OpenSSL's own under its name, hidden from the libraries (libcrypto's
// calls among its own functions stay its own), and calls the library's. A new
// OpenSSL call needs its line in the list and its stand-in: the link fails
// without them.

// Everything the OpenSSL headers bring in comes first, so that only OpenSSL's
// own names fall under the hidden declarations.
#include <pthread.h>
#include <sys/types.h>

#include <cinttypes>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/shared_library.h"

#pragma GCC visibility push(hidden)
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/objects.h>
#include <openssl/params.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#pragma GCC visibility pop

namespace {

// The single list behind both the pointer table and its loading, so the two cannot drift apart.
// Entries must be names the library really exports, since each is looked up as spelled. Many
// OpenSSL calls are header macros over another function: EVP_PKEY_bits, for one, stands for
// EVP_PKEY_get_bits, and only the latter can be listed.
#define DORV_CRYPTO_FUNCTIONS(X)      \
  X(ASN1_INTEGER_to_BN)               \
  X(ASN1_STRING_get0_data)            \
  X(ASN1_STRING_length)               \
  X(ASN1_TIME_print)                  \
  X(ASN1_TIME_to_tm)                  \
  X(BIO_ctrl)                         \
  X(BIO_free)                         \
  X(BIO_new)                          \
  X(BIO_s_mem)                        \
  X(BN_bn2bin)                        \
  X(BN_free)                          \
  X(BN_get_word)                      \
  X(BN_is_negative)                   \
  X(BN_num_bits)                      \
  X(CRYPTO_memcmp)                    \
  X(EVP_CIPHER_CTX_free)              \
  X(EVP_CIPHER_CTX_new)               \
  X(EVP_CipherFinal_ex)               \
  X(EVP_CipherInit_ex)                \
  X(EVP_CipherUpdate)                 \
  X(EVP_Digest)                       \
  X(EVP_DigestFinal_ex)               \
  X(EVP_DigestInit_ex)                \
  X(EVP_DigestUpdate)                 \
  X(EVP_DigestVerify)                 \
  X(EVP_DigestVerifyInit)             \
  X(EVP_EncryptFinal_ex)              \
  X(EVP_EncryptInit_ex)               \
  X(EVP_EncryptUpdate)                \
  X(EVP_MAC_CTX_dup)                  \
  X(EVP_MAC_CTX_free)                 \
  X(EVP_MAC_CTX_new)                  \
  X(EVP_MAC_fetch)                    \
  X(EVP_MAC_final)                    \
  X(EVP_MAC_free)                     \
  X(EVP_MAC_init)                     \
  X(EVP_MAC_update)                   \
  X(EVP_MD_CTX_free)                  \
  X(EVP_MD_CTX_new)                   \
  X(EVP_MD_get0_name)                 \
  X(EVP_PKEY_free)                    \
  X(EVP_PKEY_get_base_id)             \
  X(EVP_PKEY_get_bits)                \
  X(EVP_PKEY_get_utf8_string_param)   \
  X(EVP_PKEY_is_a)                    \
  X(EVP_aes_256_cbc)                  \
  X(EVP_md5)                          \
  X(EVP_sha1)                         \
  X(EVP_sha256)                       \
  X(GENERAL_NAMES_free)               \
  X(HMAC)                             \
  X(OBJ_nid2ln)                       \
  X(OPENSSL_sk_num)                   \
  X(OPENSSL_sk_value)                 \
  X(OSSL_PARAM_construct_end)         \
  X(OSSL_PARAM_construct_utf8_string) \
  X(RAND_bytes)                       \
  X(X509_NAME_print_ex)               \
  X(X509_digest)                      \
  X(X509_free)                        \
  X(X509_get0_notAfter)               \
  X(X509_get0_notBefore)              \
  X(X509_get0_pubkey)                 \
  X(X509_get0_serialNumber)           \
  X(X509_get_ext_d2i)                 \
  X(X509_get_issuer_name)             \
  X(X509_get_signature_nid)           \
  X(X509_get_subject_name)            \
  X(d2i_PUBKEY)                       \
  X(d2i_X509)

// One pointer per listed function, each under that function's own name. The entries are filled by
// name, so the order of the list has no meaning.
struct CryptoFunctions {
// decltype takes the exact type from the OpenSSL header, so a pointer cannot disagree with its
// declaration. The leading :: is needed because the member has the same name as the function it
// describes.
#define X(name) decltype(&::name) name;
  DORV_CRYPTO_FUNCTIONS(X)
#undef X
};

const CryptoFunctions& Crypto() {
  static const CryptoFunctions* functions = [] {
    // The number in the library's name is its ABI version and has to fit the headers this is
    // compiled with, since the pointer types come from them.
    const CryptoFunctions* loaded = platform::LoadFunctions<CryptoFunctions>(
        "libcrypto.so.3", [](const platform::SharedLibrary& library, CryptoFunctions& f) {
          bool all = true;
// Find stands to the left of &&, so every name is looked up even after one has failed, while all
// stays false from the first failure on. With the operands swapped, the remaining pointers would
// not be looked up.
#define X(name) all = library.Find(#name, f.name) && all;
          DORV_CRYPTO_FUNCTIONS(X)
#undef X
          return all;
        });
    // Nothing that needs it can go on safely without it: the vault would
    // neither open nor seal.
    if (!loaded) {
      std::fprintf(stderr, "dorv-web: libcrypto.so.3 (OpenSSL 3) is missing or incomplete\n");
      std::abort();
    }
    return loaded;
  }();
  return *functions;
}

}  // namespace

extern "C" {

BIGNUM* ASN1_INTEGER_to_BN(const ASN1_INTEGER* p0, BIGNUM* p1) { return Crypto().ASN1_INTEGER_to_BN(p0, p1); }

// Points into the string object, which keeps ownership. The bytes may contain NULs, so the length
// has to come from ASN1_STRING_length.
const unsigned char* ASN1_STRING_get0_data(const ASN1_STRING* p0) { return Crypto().ASN1_STRING_get0_data(p0); }

int ASN1_STRING_length(const ASN1_STRING* p0) { return Crypto().ASN1_STRING_length(p0); }

int ASN1_TIME_print(BIO* p0, const ASN1_TIME* p1) { return Crypto().ASN1_TIME_print(p0, p1); }

int ASN1_TIME_to_tm(const ASN1_TIME* p0, struct tm* p1) { return Crypto().ASN1_TIME_to_tm(p0, p1); }

// Also serves header macros such as BIO_get_mem_data, which reads what was written to a memory
// BIO. That is why it is listed although callers may never spell its name.
long BIO_ctrl(BIO* p0, int p1, long p2, void* p3) { return Crypto().BIO_ctrl(p0, p1, p2, p3); }

int BIO_free(BIO* p0) { return Crypto().BIO_free(p0); }

BIO* BIO_new(const BIO_METHOD* p0) { return Crypto().BIO_new(p0); }

const BIO_METHOD* BIO_s_mem(void) { return Crypto().BIO_s_mem(); }

// Writes no length check of its own: p1 must have room for (BN_num_bits + 7) / 8 bytes, so 3 bytes
// for a 17-bit number.
int BN_bn2bin(const BIGNUM* p0, unsigned char* p1) { return Crypto().BN_bn2bin(p0, p1); }

void BN_free(BIGNUM* p0) { Crypto().BN_free(p0); }

// A number too large for an unsigned long comes back as all ones, so that value alone does not
// prove a real result.
unsigned long BN_get_word(const BIGNUM* p0) { return Crypto().BN_get_word(p0); }

int BN_is_negative(const BIGNUM* p0) { return Crypto().BN_is_negative(p0); }

int BN_num_bits(const BIGNUM* p0) { return Crypto().BN_num_bits(p0); }

int CRYPTO_memcmp(const void* p0, const void* p1, size_t p2) { return Crypto().CRYPTO_memcmp(p0, p1, p2); }

void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* p0) { Crypto().EVP_CIPHER_CTX_free(p0); }

EVP_CIPHER_CTX* EVP_CIPHER_CTX_new(void) { return Crypto().EVP_CIPHER_CTX_new(); }

int EVP_CipherFinal_ex(EVP_CIPHER_CTX* p0, unsigned char* p1, int* p2) {
  return Crypto().EVP_CipherFinal_ex(p0, p1, p2);
}

// p5 chooses the direction, 1 to encrypt and 0 to decrypt; AesCbcInto uses it to share one path
// for both.
int EVP_CipherInit_ex(EVP_CIPHER_CTX* p0, const EVP_CIPHER* p1, ENGINE* p2, const unsigned char* p3,
                      const unsigned char* p4, int p5) {
  return Crypto().EVP_CipherInit_ex(p0, p1, p2, p3, p4, p5);
}

int EVP_CipherUpdate(EVP_CIPHER_CTX* p0, unsigned char* p1, int* p2, const unsigned char* p3, int p4) {
  return Crypto().EVP_CipherUpdate(p0, p1, p2, p3, p4);
}

int EVP_Digest(const void* p0, size_t p1, unsigned char* p2, unsigned int* p3, const EVP_MD* p4, ENGINE* p5) {
  return Crypto().EVP_Digest(p0, p1, p2, p3, p4, p5);
}

int EVP_DigestFinal_ex(EVP_MD_CTX* p0, unsigned char* p1, unsigned int* p2) {
  return Crypto().EVP_DigestFinal_ex(p0, p1, p2);
}

int EVP_DigestInit_ex(EVP_MD_CTX* p0, const EVP_MD* p1, ENGINE* p2) { return Crypto().EVP_DigestInit_ex(p0, p1, p2); }

int EVP_DigestUpdate(EVP_MD_CTX* p0, const void* p1, size_t p2) { return Crypto().EVP_DigestUpdate(p0, p1, p2); }

// Only 1 means that the signature matches. Errors can be negative, so a plain truth test would
// take them for success.
int EVP_DigestVerify(EVP_MD_CTX* p0, const unsigned char* p1, size_t p2, const unsigned char* p3, size_t p4) {
  return Crypto().EVP_DigestVerify(p0, p1, p2, p3, p4);
}

// A context returned through p1 belongs to p0 and goes away with it; the caller must not free it.
int EVP_DigestVerifyInit(EVP_MD_CTX* p0, EVP_PKEY_CTX** p1, const EVP_MD* p2, ENGINE* p3, EVP_PKEY* p4) {
  return Crypto().EVP_DigestVerifyInit(p0, p1, p2, p3, p4);
}

int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* p0, unsigned char* p1, int* p2) {
  return Crypto().EVP_EncryptFinal_ex(p0, p1, p2);
}

int EVP_EncryptInit_ex(EVP_CIPHER_CTX* p0, const EVP_CIPHER* p1, ENGINE* p2, const unsigned char* p3,
                       const unsigned char* p4) {
  return Crypto().EVP_EncryptInit_ex(p0, p1, p2, p3, p4);
}

int EVP_EncryptUpdate(EVP_CIPHER_CTX* p0, unsigned char* p1, int* p2, const unsigned char* p3, int p4) {
  return Crypto().EVP_EncryptUpdate(p0, p1, p2, p3, p4);
}

// The copy is independent of its source and needs its own EVP_MAC_CTX_free. HmacStream::Of relies
// on this to finish one MAC while the stream stays open.
EVP_MAC_CTX* EVP_MAC_CTX_dup(const EVP_MAC_CTX* p0) { return Crypto().EVP_MAC_CTX_dup(p0); }

void EVP_MAC_CTX_free(EVP_MAC_CTX* p0) { Crypto().EVP_MAC_CTX_free(p0); }

EVP_MAC_CTX* EVP_MAC_CTX_new(EVP_MAC* p0) { return Crypto().EVP_MAC_CTX_new(p0); }

// Returns a counted reference, to be released with EVP_MAC_free, or null if no provider offers the
// algorithm.
EVP_MAC* EVP_MAC_fetch(OSSL_LIB_CTX* p0, const char* p1, const char* p2) { return Crypto().EVP_MAC_fetch(p0, p1, p2); }

int EVP_MAC_final(EVP_MAC_CTX* p0, unsigned char* p1, size_t* p2, size_t p3) {
  return Crypto().EVP_MAC_final(p0, p1, p2, p3);
}

void EVP_MAC_free(EVP_MAC* p0) { Crypto().EVP_MAC_free(p0); }

// The array in p3 has no count; it ends at the entry made by OSSL_PARAM_construct_end.
int EVP_MAC_init(EVP_MAC_CTX* p0, const unsigned char* p1, size_t p2, const OSSL_PARAM p3[]) {
  return Crypto().EVP_MAC_init(p0, p1, p2, p3);
}

int EVP_MAC_update(EVP_MAC_CTX* p0, const unsigned char* p1, size_t p2) { return Crypto().EVP_MAC_update(p0, p1, p2); }

void EVP_MD_CTX_free(EVP_MD_CTX* p0) { Crypto().EVP_MD_CTX_free(p0); }

EVP_MD_CTX* EVP_MD_CTX_new(void) { return Crypto().EVP_MD_CTX_new(); }

const char* EVP_MD_get0_name(const EVP_MD* p0) { return Crypto().EVP_MD_get0_name(p0); }

void EVP_PKEY_free(EVP_PKEY* p0) { Crypto().EVP_PKEY_free(p0); }

int EVP_PKEY_get_base_id(const EVP_PKEY* p0) { return Crypto().EVP_PKEY_get_base_id(p0); }

int EVP_PKEY_get_bits(const EVP_PKEY* p0) { return Crypto().EVP_PKEY_get_bits(p0); }

int EVP_PKEY_get_utf8_string_param(const EVP_PKEY* p0, const char* p1, char* p2, size_t p3, size_t* p4) {
  return Crypto().EVP_PKEY_get_utf8_string_param(p0, p1, p2, p3, p4);
}

int EVP_PKEY_is_a(const EVP_PKEY* p0, const char* p1) { return Crypto().EVP_PKEY_is_a(p0, p1); }

// This and the digest getters below return shared constant objects that callers never free.
const EVP_CIPHER* EVP_aes_256_cbc(void) { return Crypto().EVP_aes_256_cbc(); }

const EVP_MD* EVP_md5(void) { return Crypto().EVP_md5(); }

const EVP_MD* EVP_sha1(void) { return Crypto().EVP_sha1(); }

const EVP_MD* EVP_sha256(void) { return Crypto().EVP_sha256(); }

// Releases the list together with the names in it, such as one that X509_get_ext_d2i returned for
// the alternative names.
void GENERAL_NAMES_free(GENERAL_NAMES* p0) { Crypto().GENERAL_NAMES_free(p0); }

unsigned char* HMAC(const EVP_MD* p0, const void* p1, int p2, const unsigned char* p3, size_t p4, unsigned char* p5,
                    unsigned int* p6) {
  return Crypto().HMAC(p0, p1, p2, p3, p4, p5, p6);
}

const char* OBJ_nid2ln(int p0) { return Crypto().OBJ_nid2ln(p0); }

// The typed stack calls of the headers, such as sk_GENERAL_NAME_num, end up here and in
// OPENSSL_sk_value, so these two serve every element type.
int OPENSSL_sk_num(const OPENSSL_STACK* p0) { return Crypto().OPENSSL_sk_num(p0); }

void* OPENSSL_sk_value(const OPENSSL_STACK* p0, int p1) { return Crypto().OPENSSL_sk_value(p0, p1); }

// Returns the whole struct by value, as its neighbour does, so the table's pointer type must come
// from the header for the call to match.
OSSL_PARAM OSSL_PARAM_construct_end(void) { return Crypto().OSSL_PARAM_construct_end(); }

OSSL_PARAM OSSL_PARAM_construct_utf8_string(const char* p0, char* p1, size_t p2) {
  return Crypto().OSSL_PARAM_construct_utf8_string(p0, p1, p2);
}

// 1 is success; after any other result the buffer must not be used, which is why RandomBytes
// throws.
int RAND_bytes(unsigned char* p0, int p1) { return Crypto().RAND_bytes(p0, p1); }

int X509_NAME_print_ex(BIO* p0, const X509_NAME* p1, int p2, unsigned long p3) {
  return Crypto().X509_NAME_print_ex(p0, p1, p2, p3);
}

int X509_digest(const X509* p0, const EVP_MD* p1, unsigned char* p2, unsigned int* p3) {
  return Crypto().X509_digest(p0, p1, p2, p3);
}

void X509_free(X509* p0) { Crypto().X509_free(p0); }

const ASN1_TIME* X509_get0_notAfter(const X509* p0) { return Crypto().X509_get0_notAfter(p0); }

const ASN1_TIME* X509_get0_notBefore(const X509* p0) { return Crypto().X509_get0_notBefore(p0); }

// The key stays the certificate's: it must not be freed and is valid only as long as p0. A key
// from d2i_PUBKEY, in contrast, is the caller's to free.
EVP_PKEY* X509_get0_pubkey(const X509* p0) { return Crypto().X509_get0_pubkey(p0); }

const ASN1_INTEGER* X509_get0_serialNumber(const X509* p0) { return Crypto().X509_get0_serialNumber(p0); }

// The type behind the returned pointer depends on the extension asked for in p1, and the caller
// owns it. Null can mean an absent extension as well as a failure; p2 tells them apart.
void* X509_get_ext_d2i(const X509* p0, int p1, int* p2, int* p3) { return Crypto().X509_get_ext_d2i(p0, p1, p2, p3); }

X509_NAME* X509_get_issuer_name(const X509* p0) { return Crypto().X509_get_issuer_name(p0); }

int X509_get_signature_nid(const X509* p0) { return Crypto().X509_get_signature_nid(p0); }

X509_NAME* X509_get_subject_name(const X509* p0) { return Crypto().X509_get_subject_name(p0); }

// Moves *p1 past the bytes it has read, so callers pass a copy of their pointer if they still need
// the start. The same holds for d2i_X509.
EVP_PKEY* d2i_PUBKEY(EVP_PKEY** p0, const unsigned char** p1, long p2) { return Crypto().d2i_PUBKEY(p0, p1, p2); }

// Null when the bytes do not parse; otherwise a new certificate that X509_free releases, and with
// it what the get0 functions have pointed to.
X509* d2i_X509(X509** p0, const unsigned char** p1, long p2) { return Crypto().d2i_X509(p0, p1, p2); }

}  // extern "C"

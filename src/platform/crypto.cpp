/*
 * Turns bytes into Base64, hex and percent-encoded text and back, and wraps OpenSSL for digests,
 * HMAC, AES-256-CBC and random bytes. The one-shot functions keep no state between calls, while
 * the two stream classes hold an OpenSSL context from their constructor to Final. Bad input to the
 * Base64 and hex decoders or to one-shot AES comes back as nullopt; a failing digest, HMAC or
 * generator throws, and so do the stream classes. One-shot AES runs through AesCbcInto in both
 * directions, and the Secret variants differ in where the bytes end up and what is wiped.
 */
#include "platform/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/core_names.h>
#include <openssl/hmac.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace platform::crypto {
namespace {

// The index is the 6-bit value, so the order must stay the mirror of Base64Value: index 26 is 'a',
// and 'a' maps back to 26.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 character, -1 for anything else.
int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Value of a hex digit in either case, -1 for anything else; the decoders test for -1 before they
// combine two digits.
int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

const EVP_MD* Md(Digest digest) {
  switch (digest) {
    case Digest::Md5:
      return EVP_md5();
    case Digest::Sha1:
      return EVP_sha1();
    case Digest::Sha256:
      return EVP_sha256();
  }
  // Reached only by a value without a case above, which then counts as SHA-256; a new Digest needs
  // its own case.
  return EVP_sha256();
}

// OpenSSL wants a non-null pointer even for zero bytes.
const unsigned char* Bytes(std::string_view s) {
  static const unsigned char kNothing = 0;
  return s.empty() ? &kNothing : reinterpret_cast<const unsigned char*>(s.data());
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Output goes into an Out (std::string or Secret's buffer type) that the caller chose.
template <class Out>
bool AesCbcInto(bool encrypt, std::string_view key, std::string_view iv, std::string_view input, Out& out) {
  // OpenSSL gets both as bare pointers without a length and reads 32 and 16 bytes from them, so a
  // shorter view must not get past here.
  if (key.size() != kAesKeySize || iv.size() != kAesIvSize) return false;
  // Padding adds at least one byte, so even an empty plaintext encrypts to a full block and valid
  // ciphertext is never empty.
  if (!encrypt && (input.empty() || input.size() % 16 != 0)) return false;
  // The lengths OpenSSL takes and reports are int; the margin keeps the padded size within one
  // too.
  if (input.size() > static_cast<std::size_t>(INT_MAX) - 32) return false;
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return false;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1) {
    return false;
  }
  // Room for the padding block. Encrypting 20 bytes reserves 36: Update writes 16, Final the
  // padded 16, and the resize below cuts the result to 32.
  out.assign(input.size() + 16, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), dst, &written, Bytes(input), static_cast<int>(input.size())) != 1) {
    return false;
  }
  int last = 0;
  // When decrypting, the padding is checked only here, after Update has already written plaintext.
  // On false, out may therefore hold partial output, which both callers drop.
  if (EVP_CipherFinal_ex(ctx.get(), dst + written, &last) != 1) return false;
  out.resize(static_cast<std::size_t>(written + last));
  return true;
}

std::optional<std::string> AesCbc(bool encrypt, std::string_view key, std::string_view iv,
                                  std::string_view input) {
  std::string out;
  if (!AesCbcInto(encrypt, key, iv, input, out)) return std::nullopt;
  return out;
}

}  // namespace

// Takes three bytes at a time as 24 bits and emits four 6-bit digits. The last one or two bytes
// are padded: "Ma" gives the values 19, 22 and 4, so "TWE=".
std::string Base64Encode(std::string_view data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Goes through unsigned char because a plain char may be signed, and a byte from 0x80 up would
  // then smear ones over the higher bits.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(data[k]); };
  for (; i + 3 <= data.size(); i += 3) {
    std::uint32_t v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += kBase64Alphabet[(v >> 6) & 63];
    out += kBase64Alphabet[v & 63];
  }
  std::size_t rest = data.size() - i;
  if (rest > 0) {
    std::uint32_t v = byte(i) << 16;
    if (rest == 2) v |= byte(i + 1) << 8;
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Collects 6 bits per character in acc and emits a byte whenever 8 are there. For "TQ==", T (19)
// and Q (16) make 1232 with 12 bits; shifted right by 4 that is 77, "M". Bits already emitted stay
// in acc and are shifted out at the top, which the mask makes harmless.
std::optional<std::string> Base64Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t acc = 0;
  int bits = 0;
  std::size_t digits = 0;   // Base64 characters seen
  std::size_t padding = 0;  // "=" seen; only white space and more "=" may follow
  for (unsigned char c : text) {
    if (IsSpace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int v = Base64Value(c);
    if (v < 0 || padding > 0) return std::nullopt;
    ++digits;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  // A last group of one character cannot hold a byte.
  if (digits % 4 == 1) return std::nullopt;
  // Padding may be absent, but if present it must complete a group of four: "TQ" and "TQ==" pass,
  // "TQ=" and "TWFu=" do not.
  if (padding > 0) {
    if (padding > 2 || digits % 4 == 0 || (digits + padding) % 4 != 0) return std::nullopt;
  }
  return out;
}

std::string HexEncode(std::string_view data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  for (unsigned char c : data) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Each pair gives high digit * 16 + low digit, so "4f" becomes 79, the letter "O". Empty text
// decodes to an empty string, not nullopt.
std::optional<std::string> HexDecode(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = HexValue(static_cast<unsigned char>(text[i]));
    int lo = HexValue(static_cast<unsigned char>(text[i + 1]));
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

// Works on bytes, not characters: a space becomes "%20", and a two-byte UTF-8 letter becomes two
// escapes.
std::string UrlEncode(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

// Makes a single pass and never looks at its own output again, so "%2541" yields "%41" and not
// "A".
std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Both digits must lie inside the text: in "100%" the sign is the last character and is copied
    // as it is.
    if (c == '%' && i + 2 < text.size()) {
      int hi = HexValue(static_cast<unsigned char>(text[i + 1]));
      int lo = HexValue(static_cast<unsigned char>(text[i + 2]));
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(static_cast<char>(c));
  }
  return out;
}

// The buffer fits the largest digest OpenSSL has; size cuts the result to the real length, 16
// bytes for MD5, 20 for SHA-1 and 32 for SHA-256.
std::string Hash(Digest digest, std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(Bytes(data), data.size(), md, &size, Md(digest), nullptr) != 1) {
    throw std::runtime_error("digest failed");
  }
  return std::string(reinterpret_cast<const char*>(md), size);
}

std::string HashHex(Digest digest, std::string_view data) { return HexEncode(Hash(digest, data)); }

std::string Hmac(Digest digest, std::string_view key, std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // The key length goes to HMAC as an int, so a longer key is refused before the cast could change
  // it.
  if (key.size() > static_cast<std::size_t>(INT_MAX) ||
      !HMAC(Md(digest), Bytes(key), static_cast<int>(key.size()), Bytes(data), data.size(), md, &size)) {
    throw std::runtime_error("HMAC failed");
  }
  return std::string(reinterpret_cast<const char*>(md), size);
}

// Different lengths return at once; with equal lengths CRYPTO_memcmp looks at every byte wherever
// the first difference is.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(Bytes(a), Bytes(b), a.size()) == 0;
}

std::optional<std::string> Aes256CbcEncrypt(std::string_view key, std::string_view iv,
                                            std::string_view plaintext) {
  return AesCbc(true, key, iv, plaintext);
}

struct Aes256CbcEncryptor::Context {
  CipherCtx cipher{EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free};
};

// A throw from the body still releases ctx_, since members already built are destroyed.
Aes256CbcEncryptor::Aes256CbcEncryptor(std::string_view key, std::string_view iv) : ctx_(new Context) {
  if (key.size() != kAesKeySize || iv.size() != kAesIvSize) throw std::invalid_argument("AES key or IV size");
  if (!ctx_->cipher || EVP_EncryptInit_ex(ctx_->cipher.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv)) != 1)
    throw std::runtime_error("AES set-up failed");
}

// Defaulted here, where Context is complete; from the header alone unique_ptr could not delete it.
Aes256CbcEncryptor::~Aes256CbcEncryptor() = default;

// Returns whole blocks only and leaves the rest in the context. Two pieces of 10 bytes give 0 and
// then 16 bytes, and the 4 left over come out padded from Final. The pieces must be joined in call
// order.
std::string Aes256CbcEncryptor::Update(std::string_view more) {
  if (more.size() > static_cast<std::size_t>(INT_MAX) - 32) throw std::runtime_error("AES piece too large");
  std::string out(more.size() + 16, '\0');
  int written = 0;
  if (EVP_EncryptUpdate(ctx_->cipher.get(), reinterpret_cast<unsigned char*>(out.data()), &written, Bytes(more),
                        static_cast<int>(more.size())) != 1)
    throw std::runtime_error("AES failed");
  out.resize(static_cast<std::size_t>(written));
  return out;
}

// Adds a full block of padding when the text ended on a block boundary, so the result is always 16
// bytes.
std::string Aes256CbcEncryptor::Final() {
  std::string out(16, '\0');
  int written = 0;
  if (EVP_EncryptFinal_ex(ctx_->cipher.get(), reinterpret_cast<unsigned char*>(out.data()), &written) != 1)
    throw std::runtime_error("AES failed");
  out.resize(static_cast<std::size_t>(written));
  return out;
}

// Members are destroyed in reverse order, so the context goes before the algorithm it was made
// from. ctx starts null and is set by the constructor once the fetch has succeeded.
struct HmacStream::Context {
  std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac{EVP_MAC_fetch(nullptr, "HMAC", nullptr), &EVP_MAC_free};
  std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> ctx{nullptr, &EVP_MAC_CTX_free};
};

HmacStream::HmacStream(Digest digest, std::string_view key) : ctx_(new Context) {
  if (ctx_->mac) ctx_->ctx.reset(EVP_MAC_CTX_new(ctx_->mac.get()));
  if (!ctx_->ctx) throw std::runtime_error("HMAC failed");
  // OSSL_PARAM_construct_utf8_string wants a writable char*, so the constant name is copied. The
  // length 0 passed with it means that the string ends at its NUL. The array has to live until
  // EVP_MAC_init has read it.
  char name[16];
  std::snprintf(name, sizeof name, "%s", EVP_MD_get0_name(Md(digest)));
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", name, 0), OSSL_PARAM_construct_end()};
  if (EVP_MAC_init(ctx_->ctx.get(), Bytes(key), key.size(), params) != 1) throw std::runtime_error("HMAC failed");
}

HmacStream::~HmacStream() = default;

void HmacStream::Update(std::string_view data) {
  if (EVP_MAC_update(ctx_->ctx.get(), Bytes(data), data.size()) != 1) throw std::runtime_error("HMAC failed");
}

// Finishes a duplicate of the context, which already carries the key and all earlier updates, so
// the stream can go on afterwards.
std::string HmacStream::Of(std::string_view data) const {
  std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> copy(EVP_MAC_CTX_dup(ctx_->ctx.get()), &EVP_MAC_CTX_free);
  unsigned char md[EVP_MAX_MD_SIZE];
  std::size_t size = 0;
  if (!copy || EVP_MAC_update(copy.get(), Bytes(data), data.size()) != 1 ||
      EVP_MAC_final(copy.get(), md, &size, sizeof md) != 1)
    throw std::runtime_error("HMAC failed");
  return std::string(reinterpret_cast<const char*>(md), size);
}

// Finishes the stream's own context, unlike Of, so it belongs after the last Update and the last
// Of.
std::string HmacStream::Final() {
  unsigned char md[EVP_MAX_MD_SIZE];
  std::size_t size = 0;
  if (EVP_MAC_final(ctx_->ctx.get(), md, &size, sizeof md) != 1) throw std::runtime_error("HMAC failed");
  return std::string(reinterpret_cast<const char*>(md), size);
}

std::optional<std::string> Aes256CbcDecrypt(std::string_view key, std::string_view iv,
                                            std::string_view ciphertext) {
  return AesCbc(false, key, iv, ciphertext);
}

// Decrypts straight into secret memory, so the plaintext never passes through a std::string; out
// and the returned Secret both use that allocator.
std::optional<Secret> Aes256CbcDecryptSecret(std::string_view key, std::string_view iv,
                                             std::string_view ciphertext) {
  std::vector<char, SecretAllocator<char>> out;
  if (!AesCbcInto(false, key, iv, ciphertext, out)) return std::nullopt;
  return Secret(std::string_view(out.data(), out.size()));
}

// The MAC first lands in a stack buffer, which is wiped once the Secret has its copy.
Secret HmacSecret(Digest digest, std::string_view key, std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (key.size() > static_cast<std::size_t>(INT_MAX) ||
      !HMAC(Md(digest), Bytes(key), static_cast<int>(key.size()), Bytes(data), data.size(), md, &size)) {
    throw std::runtime_error("HMAC failed");
  }
  Secret out(std::string_view(reinterpret_cast<const char*>(md), size));
  Wipe(md, sizeof md);
  return out;
}

// The null and zero test lets callers pass the buffer of an empty container, whose data() may be
// null.
void Wipe(void* data, std::size_t size) {
  if (data && size > 0) explicit_bzero(data, size);
}

// The bytes pass through an ordinary string, which is wiped over its whole capacity before the
// return.
Secret RandomSecret(std::size_t count) {
  std::string bytes = RandomBytes(count);
  Secret out(bytes);
  Wipe(bytes);
  return out;
}

std::string RandomBytes(std::size_t count) {
  std::string out(count, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  // RAND_bytes takes an int; fill large requests in pieces.
  for (std::size_t done = 0; done < count;) {
    // At most 1048576 bytes a turn: a request for 2500000 takes two full pieces and one of 402848.
    // A count of 0 skips the loop and gives an empty string.
    std::size_t piece = std::min<std::size_t>(count - done, 1 << 20);
    if (RAND_bytes(dst + done, static_cast<int>(piece)) != 1) {
      throw std::runtime_error("secure random generator failed");
    }
    done += piece;
  }
  return out;
}

std::int64_t RandomInRange(std::int64_t low, std::int64_t high) {
  if (high <= low) return low;
  // Subtracts as unsigned, because high - low can exceed what int64 holds. From -3 to 2 the span
  // is 5.
  std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  auto next = [] {
    std::uint64_t v = 0;
    std::string bytes = RandomBytes(sizeof v);
    for (unsigned char c : bytes) v = (v << 8) | c;
    return v;
  };
  std::uint64_t value;
  // With the full 64-bit range, span + 1 would wrap to 0 and the modulo below would divide by
  // zero; any 64-bit value is valid then.
  if (span == UINT64_MAX) {
    value = next();
  } else {
    // Reject the top partial range so every value is equally likely.
    std::uint64_t range = span + 1;
    // limit is a multiple of range. For a range of 6, UINT64_MAX % 6 is 3, so the top few values
    // are drawn again and each remainder from 0 to 5 comes from equally many values.
    std::uint64_t limit = UINT64_MAX - (UINT64_MAX % range);
    do {
      value = next();
    } while (value >= limit);
    value %= range;
  }
  // The unsigned sum wraps back to the signed result: low -3 with value 5 gives 2.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + value);
}

}  // namespace platform::crypto

#pragma once
// Encodings, digests, HMAC, AES-256-CBC and secure random numbers (OpenSSL 3,
// in process). Byte buffers are std::string: any byte value, embedded NULs included.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/secret_memory.h"

namespace platform::crypto {

// ---- memory for secrets ----

// Overwrites memory in a way the compiler may not leave out.
void Wipe(void* data, std::size_t size);
inline void Wipe(std::string& text) {
  Wipe(text.data(), text.capacity());
  text.clear();
}

// Hands memory back only after wiping it, so that a buffer a container grows
// out of or releases keeps no copy of what it held.
template <class T>
struct WipingAllocator {
  using value_type = T;
  WipingAllocator() = default;
  template <class U>
  WipingAllocator(const WipingAllocator<U>&) {}
  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) {
    Wipe(p, n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const WipingAllocator<U>&) const { return true; }
};

// The allocator of secrets: pages left out of core dumps, wiped blocks.
template <class T>
struct SecretAllocator {
  using value_type = T;
  SecretAllocator() = default;
  template <class U>
  SecretAllocator(const SecretAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateSecretMemory(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreeSecretMemory(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const SecretAllocator<U>&) const { return true; }
};

// Bytes of a key or a password, wiped when released and kept in pages that a
// core dump leaves out. Unlike std::string it never keeps short contents
// inside the object, where no allocator sees them. The one type in which
// passwords, notes, one-time-code secrets and keys are held and handed on.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}
  Secret(const Secret&) = default;
  Secret& operator=(const Secret&) = default;
  // A moved-from secret is empty: its buffer went with the move.
  Secret(Secret&& other) noexcept : bytes_(std::move(other.bytes_)) { other.bytes_.clear(); }
  Secret& operator=(Secret&& other) noexcept {
    bytes_.swap(other.bytes_);
    other.Clear();
    return *this;
  }

  std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
  // A plain copy for a caller that shows or sends it; that copy is the caller's to keep short-lived.
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  // Overwrites the bytes in place and empties the secret.
  void Clear() {
    Wipe(bytes_.data(), bytes_.size());
    bytes_.clear();
  }
  // Adds bytes at the end (a script or a message built around a secret).
  Secret& Append(std::string_view more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
    return *this;
  }
  // Exact comparison: secrets differ in letter case.
  friend bool operator==(const Secret& a, const Secret& b) { return a.view() == b.view(); }
  friend bool operator==(const Secret& a, std::string_view b) { return a.view() == b; }

 private:
  std::vector<char, SecretAllocator<char>> bytes_;
};

// ---- encodings ----

// Standard alphabet (A-Z a-z 0-9 + /) with "=" padding, no line breaks.
std::string Base64Encode(std::string_view data);
// Accepts missing padding and ignores white space (line breaks of wrapped
// text); nullopt on any other character, misplaced padding or a length that
// cannot be Base64.
std::optional<std::string> Base64Decode(std::string_view text);

// Lower-case hex, two digits per byte.
std::string HexEncode(std::string_view data);
// Either case; nullopt on an odd length or a character that is not a hex digit.
std::optional<std::string> HexDecode(std::string_view text);

// Percent-encodes every byte but the unreserved A-Z a-z 0-9 - _ . ~ (upper-case
// hex digits), so the result fits in any part of an address.
std::string UrlEncode(std::string_view text);
// Decodes %XX escapes; "+" stays "+". A "%" not followed by two hex digits is kept as it is.
std::string UrlDecode(std::string_view text);

// ---- digests and HMAC (raw bytes; HexEncode for text) ----

enum class Digest { Md5, Sha1, Sha256 };

std::string Hash(Digest digest, std::string_view data);
std::string HashHex(Digest digest, std::string_view data);
inline std::string Md5(std::string_view data) { return Hash(Digest::Md5, data); }
inline std::string Sha1(std::string_view data) { return Hash(Digest::Sha1, data); }
inline std::string Sha256(std::string_view data) { return Hash(Digest::Sha256, data); }

std::string Hmac(Digest digest, std::string_view key, std::string_view data);
inline std::string HmacSha1(std::string_view key, std::string_view data) {
  return Hmac(Digest::Sha1, key, data);
}
inline std::string HmacSha256(std::string_view key, std::string_view data) {
  return Hmac(Digest::Sha256, key, data);
}

// Compares in time that depends only on the lengths, for MACs and tokens.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// ---- AES-256-CBC with PKCS#7 padding ----

inline constexpr std::size_t kAesKeySize = 32;
inline constexpr std::size_t kAesIvSize = 16;

// nullopt when the key is not 32 bytes or the IV not 16.
std::optional<std::string> Aes256CbcEncrypt(std::string_view key, std::string_view iv,
                                            std::string_view plaintext);
// nullopt on a wrong key or IV size, a length that is not a whole number of
// blocks, or bad padding (which is what a wrong key usually gives). Never throws.
// Padding errors are not secret here: authenticate the ciphertext (HMAC) first.
std::optional<std::string> Aes256CbcDecrypt(std::string_view key, std::string_view iv,
                                            std::string_view ciphertext);

// AES-256-CBC encryption with PKCS#7 padding of a text handed over piece by
// piece: the pieces together give the bytes Aes256CbcEncrypt gives for the
// whole text, which is never held at once.
class Aes256CbcEncryptor {
 public:
  // Throws std::invalid_argument when the key is not 32 bytes or the IV not 16.
  Aes256CbcEncryptor(std::string_view key, std::string_view iv);
  ~Aes256CbcEncryptor();
  Aes256CbcEncryptor(const Aes256CbcEncryptor&) = delete;
  Aes256CbcEncryptor& operator=(const Aes256CbcEncryptor&) = delete;
  // The ciphertext of the blocks that more completes. Throws std::runtime_error on failure.
  std::string Update(std::string_view more);
  // The last block, padded; nothing may follow.
  std::string Final();

 private:
  struct Context;
  std::unique_ptr<Context> ctx_;
};

// HMAC over data handed over piece by piece: the same bytes as Hmac over the
// pieces end to end. Throws std::runtime_error when the library fails.
class HmacStream {
 public:
  HmacStream(Digest digest, std::string_view key);
  ~HmacStream();
  HmacStream(const HmacStream&) = delete;
  HmacStream& operator=(const HmacStream&) = delete;
  void Update(std::string_view data);
  std::string Final();
  // The HMAC of what was handed over so far followed by data, the stream left
  // as it is: on a fresh stream, Hmac of data alone, without setting the key
  // up again for each of many texts.
  std::string Of(std::string_view data) const;

 private:
  struct Context;
  std::unique_ptr<Context> ctx_;
};

// As Aes256CbcDecrypt, into memory that is wiped when released.
std::optional<Secret> Aes256CbcDecryptSecret(std::string_view key, std::string_view iv,
                                             std::string_view ciphertext);
// As Hmac, for a MAC that serves as a key.
Secret HmacSecret(Digest digest, std::string_view key, std::string_view data);

// ---- secure random ----

// count bytes from the system's secure generator. Throws std::runtime_error if
// the generator fails, rather than hand out weak bytes.
std::string RandomBytes(std::size_t count);
// As RandomBytes, for a new key.
Secret RandomSecret(std::size_t count);
// A uniform integer in [low, high] (both included); low when high <= low.
std::int64_t RandomInRange(std::int64_t low, std::int64_t high);

}  // namespace platform::crypto

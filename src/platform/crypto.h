#pragma once
// Encodings, digests, HMAC, AES-256-CBC and secure random numbers (OpenSSL 3,
// in process). Byte buffers are std::string: any byte value, embedded NULs included.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::crypto {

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
// As UrlDecode, but "+" means a space (HTML form bodies and query strings).
std::string FormDecode(std::string_view text);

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

// ---- secure random ----

// count bytes from the system's secure generator. Throws std::runtime_error if
// the generator fails, rather than hand out weak bytes.
std::string RandomBytes(std::size_t count);
// A uniform integer in [low, high] (both included); low when high <= low.
std::int64_t RandomInRange(std::int64_t low, std::int64_t high);

}  // namespace platform::crypto

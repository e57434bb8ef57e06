#include "vault/vault_crypto.h"

#include <exception>

namespace VaultCrypto {
namespace {

namespace crypto = platform::crypto;

constexpr unsigned char kVersion = 1;
constexpr std::size_t kVectorSize = 16;
constexpr std::size_t kTagSize = 32;
// Version byte, vector, one block of ciphertext at least, tag.
constexpr std::size_t kSmallest = 1 + kVectorSize + 16 + kTagSize;

// The two sub-keys are HMACs of the given key over these fixed labels (19 and
// 24 ASCII bytes); they must never change, or no envelope written before opens.
constexpr std::string_view kEncryptionLabel = "dorv vault: encrypt";
constexpr std::string_view kAuthenticationLabel = "dorv vault: authenticate";
static_assert(kEncryptionLabel.size() == 19 && kAuthenticationLabel.size() == 24);

struct SubKeys {
  Secret encryption, authentication;
};

SubKeys Derive(std::string_view key) {
  return {crypto::HmacSecret(crypto::Digest::Sha256, key, kEncryptionLabel),
          crypto::HmacSecret(crypto::Digest::Sha256, key, kAuthenticationLabel)};
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<Secret> RandomBytes(std::size_t count) {
  try {
    return crypto::RandomSecret(count);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string HMAC(int algorithm, std::string_view key, std::string_view message) {
  return crypto::Hmac(algorithm == kSha1 ? crypto::Digest::Sha1 : crypto::Digest::Sha256, key, message);
}

std::optional<Secret> AES(bool encrypt, std::string_view key, std::string_view vector,
                          std::string_view data) {
  if (!encrypt) return crypto::Aes256CbcDecryptSecret(key, vector, data);
  std::optional<std::string> out = crypto::Aes256CbcEncrypt(key, vector, data);
  if (!out) return std::nullopt;
  return Secret(*out);  // ciphertext: nothing to wipe
}

std::string Seal(std::string_view key, std::string_view text) {
  try {
    const SubKeys keys = Derive(key);
    std::optional<Secret> vector = RandomBytes(kVectorSize);
    if (!vector) return "";
    std::optional<Secret> cipher = AES(true, keys.encryption.view(), vector->view(), text);
    if (!cipher) return "";
    std::string body;
    body.reserve(1 + kVectorSize + cipher->size() + kTagSize);
    body += static_cast<char>(kVersion);
    body += vector->view();
    body += cipher->view();
    body += crypto::HmacSha256(keys.authentication.view(), body);
    return crypto::Base64Encode(body);
  } catch (const std::exception&) {
    return "";
  }
}

Secret Unseal(std::string_view key, std::string_view envelope, bool& ok) {
  ok = false;
  std::optional<std::string> bytes = crypto::Base64Decode(Trim(envelope));
  if (!bytes || bytes->size() < kSmallest) return {};
  if (static_cast<unsigned char>((*bytes)[0]) != kVersion) return {};
  try {
    const SubKeys keys = Derive(key);
    const std::string_view all(*bytes);
    const std::string_view signed_part = all.substr(0, all.size() - kTagSize);
    const std::string expected = crypto::HmacSha256(keys.authentication.view(), signed_part);
    if (!crypto::ConstantTimeEquals(expected, all.substr(all.size() - kTagSize))) return {};
    std::optional<Secret> text = AES(false, keys.encryption.view(), all.substr(1, kVectorSize),
                                     all.substr(1 + kVectorSize, all.size() - 1 - kVectorSize - kTagSize));
    if (!text) return {};
    ok = true;
    return std::move(*text);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace VaultCrypto

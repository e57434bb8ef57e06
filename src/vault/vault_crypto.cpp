#include "vault/vault_crypto.h"

#include <algorithm>
#include <exception>

namespace VaultCrypto {
namespace {

namespace crypto = platform::crypto;

constexpr unsigned char kVersion = 1;
constexpr std::size_t kVectorSize = 16;
constexpr std::size_t kTagSize = 32;
// Version byte, vector, one block of ciphertext at least, tag.
constexpr std::size_t kSmallest = 1 + kVectorSize + 16 + kTagSize;
constexpr std::size_t kSlice = 48 * 1024;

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

struct Sealer::State {
  SubKeys keys;
  std::optional<crypto::Aes256CbcEncryptor> cipher;
  std::optional<crypto::HmacStream> tag;
};

Sealer::Sealer(std::string_view key, Out out) : out_(std::move(out)) {
  try {
    s_.reset(new State{Derive(key), std::nullopt, std::nullopt});
    std::optional<Secret> vector = RandomBytes(kVectorSize);
    if (!vector) {
      ok_ = false;
      return;
    }
    s_->cipher.emplace(s_->keys.encryption.view(), vector->view());
    s_->tag.emplace(crypto::Digest::Sha256, s_->keys.authentication.view());
    const char version = static_cast<char>(kVersion);
    ok_ = Emit(std::string_view(&version, 1)) && Emit(vector->view());
  } catch (const std::exception&) {
    ok_ = false;
  }
}

Sealer::~Sealer() = default;

bool Sealer::Emit(std::string_view bytes) {
  s_->tag->Update(bytes);
  // Base64 of whole groups of three bytes is the same whatever follows them.
  std::string encoded;
  if (!carry_.empty()) {
    const std::size_t taken = std::min(3 - carry_.size(), bytes.size());
    carry_ += bytes.substr(0, taken);
    bytes.remove_prefix(taken);
    if (carry_.size() < 3) return true;
    encoded = crypto::Base64Encode(carry_);
    carry_.clear();
  }
  const std::size_t whole = bytes.size() / 3 * 3;
  encoded += crypto::Base64Encode(bytes.substr(0, whole));
  carry_.assign(bytes.substr(whole));
  return encoded.empty() || out_(encoded);
}

bool Sealer::Add(std::string_view text) {
  if (!ok_) return false;
  try {
    // In slices, so that no copy of a long text is made at once.
    for (std::size_t at = 0; ok_ && at < text.size(); at += kSlice)
      ok_ = Emit(s_->cipher->Update(text.substr(at, kSlice)));
  } catch (const std::exception&) {
    ok_ = false;
  }
  return ok_;
}

bool Sealer::Finish() {
  if (!ok_) return false;
  try {
    ok_ = Emit(s_->cipher->Final());
    if (!ok_) return false;
    const std::string tag = s_->tag->Final();
    carry_ += tag;  // the tag is not part of what it signs
    ok_ = out_(crypto::Base64Encode(carry_));
    carry_.clear();
  } catch (const std::exception&) {
    ok_ = false;
  }
  return ok_;
}

std::string Seal(std::string_view key, std::string_view text) {
  std::string envelope;
  Sealer sealer(key, [&envelope](std::string_view piece) {
    envelope += piece;
    return true;
  });
  if (!sealer.Add(text) || !sealer.Finish()) return "";
  return envelope;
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

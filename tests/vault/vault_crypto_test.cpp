// The sealed envelope: its sizes, what it refuses, and the HMACs it is built on.
#include "vault/vault_crypto.h"

#include <gtest/gtest.h>

#include "platform/crypto.h"

namespace {

namespace crypto = platform::crypto;

const std::string kKey(32, '\x5a');

std::string Decoded(const std::string& envelope) { return crypto::Base64Decode(envelope).value(); }

TEST(VaultCryptoTest, EnvelopeSizesFollowTheTextAndRoundTrip) {
  struct Case {
    std::string text;
    std::size_t bytes, characters;
  };
  for (const Case& c : {Case{"", 65, 88}, Case{"sixteen bytes!!!", 81, 108},
                        Case{"Mot de passe « été » — 東京 ✓", 49 + 48, 132}}) {
    const std::string sealed = VaultCrypto::Seal(kKey, c.text);
    EXPECT_EQ(sealed.size(), c.characters) << c.text;
    EXPECT_EQ(Decoded(sealed).size(), c.bytes) << c.text;
    EXPECT_EQ(sealed.find('\n'), std::string::npos);
    bool ok = false;
    EXPECT_EQ(VaultCrypto::Unseal(kKey, " \t\r\n" + sealed + "\r\n ", ok).view(), c.text);
    EXPECT_TRUE(ok);
  }
  // A fresh vector every time.
  EXPECT_NE(VaultCrypto::Seal(kKey, "same"), VaultCrypto::Seal(kKey, "same"));
}

TEST(VaultCryptoTest, ATextSealedPieceByPieceOpensAsOneEnvelope) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += static_cast<char>('a' + i % 26);
  for (std::size_t piece : {1u, 2u, 3u, 16u, 47u, 4096u, 5000u}) {
    std::string envelope;
    int handed = 0;
    VaultCrypto::Sealer sealer(kKey, [&](std::string_view out) {
      envelope += out;
      ++handed;
      return true;
    });
    for (std::size_t at = 0; at < text.size(); at += piece) ASSERT_TRUE(sealer.Add(text.substr(at, piece)));
    ASSERT_TRUE(sealer.Finish());
    EXPECT_EQ(envelope.size(), VaultCrypto::Seal(kKey, text).size()) << piece;
    EXPECT_EQ(envelope.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // Handed on as it is made, not held whole.
    if (piece < 100) {
      EXPECT_GT(handed, 1) << piece;
    }
    bool ok = false;
    EXPECT_EQ(VaultCrypto::Unseal(kKey, envelope, ok).view(), text) << piece;
    EXPECT_TRUE(ok) << piece;
  }
  // Where the envelope cannot go, sealing stops and says so.
  int calls = 0;
  VaultCrypto::Sealer refused(kKey, [&](std::string_view) { return ++calls > 1 ? false : true; });
  refused.Add(text);
  EXPECT_FALSE(refused.Add("more"));
  EXPECT_FALSE(refused.Finish());
  EXPECT_EQ(calls, 2);
}

TEST(VaultCryptoTest, AnyChangedByteOrAnotherKeyIsRefused) {
  const std::string bytes = Decoded(VaultCrypto::Seal(kKey, "a secret worth keeping"));
  auto refused = [](const std::string& key, const std::string& raw) {
    bool ok = true;
    const std::string text = VaultCrypto::Unseal(key, crypto::Base64Encode(raw), ok).str();
    return !ok && text.empty();
  };
  bool ok = false;
  VaultCrypto::Unseal(kKey, crypto::Base64Encode(bytes), ok);
  ASSERT_TRUE(ok);
  // Every byte: version, vector, ciphertext and tag, one bit each.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string damaged = bytes;
    damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
    EXPECT_TRUE(refused(kKey, damaged)) << "byte " << i;
  }
  std::string other_key = kKey;
  other_key[31] = 'x';
  EXPECT_TRUE(refused(other_key, bytes));
  EXPECT_TRUE(refused(kKey, bytes.substr(0, 64)));
  EXPECT_TRUE(refused(kKey, bytes.substr(0, bytes.size() - 1)));
  std::string version_two = bytes;
  version_two[0] = 2;
  EXPECT_TRUE(refused(kKey, version_two));
  bool not_base64 = true;
  VaultCrypto::Unseal(kKey, "not base64 at all!", not_base64);
  EXPECT_FALSE(not_base64);
}

TEST(VaultCryptoTest, HmacMatchesThePublishedVectors) {
  // The first test case of RFC 2202 (SHA-1) and RFC 4231 (SHA-256).
  const std::string key(20, '\x0b');
  EXPECT_EQ(crypto::HexEncode(VaultCrypto::HMAC(VaultCrypto::kSha1, key, "Hi There")),
            "b617318655057264e28bc0b6fb378c8ef146be00");
  EXPECT_EQ(crypto::HexEncode(VaultCrypto::HMAC(VaultCrypto::kSha256, key, "Hi There")),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
}

TEST(VaultCryptoTest, AesRefusesWrongSizesAndBadPadding) {
  const std::string iv(16, '\x01');
  EXPECT_FALSE(VaultCrypto::AES(true, std::string(16, 'k'), iv, "data"));
  EXPECT_FALSE(VaultCrypto::AES(true, kKey, std::string(15, 'v'), "data"));
  EXPECT_FALSE(VaultCrypto::AES(false, kKey, iv, std::string(17, 'c')));
  std::optional<crypto::Secret> sealed = VaultCrypto::AES(true, kKey, iv, "");
  ASSERT_TRUE(sealed);
  EXPECT_EQ(sealed->size(), 16u);
  std::optional<crypto::Secret> back = VaultCrypto::AES(false, kKey, iv, sealed->view());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->empty());
}

TEST(VaultCryptoTest, SecretsMoveWithoutLeavingACopyAndCompareExactly) {
  crypto::Secret a("Secret");
  crypto::Secret b("secret");
  EXPECT_FALSE(a == b);
  crypto::Secret moved = std::move(a);
  EXPECT_TRUE(a.empty());  // NOLINT: the moved-from state is part of the contract
  EXPECT_EQ(moved.view(), "Secret");
  moved.Clear();
  EXPECT_TRUE(moved.empty());
}

}  // namespace

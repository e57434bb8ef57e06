#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace crypto = platform::crypto;
using crypto::Digest;

std::string Unhex(std::string_view hex) {
  auto bytes = crypto::HexDecode(hex);
  EXPECT_TRUE(bytes.has_value()) << hex;
  return bytes.value_or("");
}

std::string AllByteValues() {
  std::string s;
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  return s;
}

struct TextCase {
  std::string input;
  std::string expected;
};

// ---- Base64 ----

TEST(CryptoBase64Test, EncodesAndDecodesTheRfc4648Examples) {
  const std::vector<TextCase> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\x00", 3), "+/8A"},  // the two last letters of the alphabet, and a NUL
  };
  for (const auto& c : cases) {
    EXPECT_EQ(crypto::Base64Encode(c.input), c.expected);
    EXPECT_EQ(crypto::Base64Decode(c.expected), c.input) << c.expected;
  }
}

TEST(CryptoBase64Test, DecodingToleratesMissingPaddingAndLineBreaks) {
  const std::vector<TextCase> cases = {
      {"Zg", "f"},
      {"Zm8", "fo"},
      {"Zm9vYmE", "fooba"},
      {"Zm9v\r\nYmFy\n", "foobar"},
      {"Zm9vYg==\n", "foob"},
      {"  Zm9v\tYmE =\r\n", "fooba"},
      {"\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(crypto::Base64Decode(c.input), c.expected) << c.input;
}

TEST(CryptoBase64Test, RejectsInvalidInput) {
  const std::vector<std::string> bad = {
      "Z",          // one character cannot hold a byte
      "Zm9vY",      // nor can a last group of one
      "Zg=",        // padding that does not complete the group
      "Zg===",      // too much padding
      "Zm9v=",      // padding after a whole group
      "====",       // padding alone
      "=Zm9",       // padding first
      "Zg==Zg==",   // data after padding
      "Zm9v!",      // not in the alphabet
      "Zm9-_w",     // URL-safe alphabet is not the standard one
      std::string("Zm\0v", 4),
  };
  for (const auto& s : bad) EXPECT_EQ(crypto::Base64Decode(s), std::nullopt) << s;
}

TEST(CryptoBase64Test, RoundTripsEveryByteValueAtEveryTailLength) {
  std::string all = AllByteValues();
  for (std::size_t len = 0; len <= 6; ++len) {
    std::string data = all.substr(250 - len, len) + all;
    EXPECT_EQ(crypto::Base64Decode(crypto::Base64Encode(data)), data) << len;
  }
}

// ---- hex ----

TEST(CryptoHexTest, EncodesLowerCaseAndDecodesEitherCase) {
  EXPECT_EQ(crypto::HexEncode(std::string("\x00\xff\x10\xab", 4)), "00ff10ab");
  EXPECT_EQ(crypto::HexDecode("DEADbeef00"), std::string("\xde\xad\xbe\xef\x00", 5));
  EXPECT_EQ(crypto::HexDecode(""), "");
  std::string all = AllByteValues();
  EXPECT_EQ(crypto::HexDecode(crypto::HexEncode(all)), all);
}

TEST(CryptoHexTest, RejectsInvalidInput) {
  for (std::string s : {"abc", "zz", "0x12", " 12", "12 ", "g0", "-1"}) {
    EXPECT_EQ(crypto::HexDecode(s), std::nullopt) << s;
  }
}

// ---- URL components ----

TEST(CryptoUrlTest, EncodesEverythingButUnreserved) {
  const std::vector<TextCase> cases = {
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a b&c=d/e?f#g+h%", "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25"},
      {"caf\xc3\xa9", "caf%C3%A9"},
      {std::string("\x00\xff", 2), "%00%FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(crypto::UrlEncode(c.input), c.expected);
    EXPECT_EQ(crypto::UrlDecode(c.expected), c.input);
  }
}

TEST(CryptoUrlTest, DecodingKeepsPlusAndMalformedEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"a+b%20c", "a+b c"},
      {"%2B+", "++"},
      {"%2b%C3%a9", "+\xc3\xa9"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz%4g", "%zz%4g"},
      {"%%41", "%A"},
      {"%00", std::string(1, '\0')},
  };
  for (const auto& [input, url] : cases) EXPECT_EQ(crypto::UrlDecode(input), url) << input;
}

// ---- digests ----

TEST(CryptoDigestTest, KnownAnswers) {
  struct Case {
    Digest digest;
    std::string input;
    std::string hex;
  };
  const std::string two_blocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  const std::string million_a(1000000, 'a');
  const std::vector<Case> cases = {
      // RFC 1321
      {Digest::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {Digest::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {Digest::Md5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      // FIPS 180 examples
      {Digest::Sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {Digest::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {Digest::Sha1, two_blocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {Digest::Sha1, million_a, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {Digest::Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {Digest::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {Digest::Sha256, two_blocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {Digest::Sha256, million_a, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(crypto::HashHex(c.digest, c.input), c.hex) << c.input.substr(0, 20);
    EXPECT_EQ(crypto::Hash(c.digest, c.input), Unhex(c.hex));
  }
  EXPECT_EQ(crypto::Md5("abc").size(), 16u);
  EXPECT_EQ(crypto::Sha1("abc"), Unhex("a9993e364706816aba3e25717850c26c9cd0d89d"));
  EXPECT_EQ(crypto::Sha256("abc").size(), 32u);
  // Bytes after a NUL count.
  EXPECT_NE(crypto::Sha256(std::string("a\0b", 3)), crypto::Sha256("a"));
}

struct HmacCase {
  std::string key;
  std::string data;
  std::string hex;
};

TEST(CryptoHmacTest, Rfc4231Sha256) {
  const std::string long_key(131, '\xaa');
  const std::vector<HmacCase> cases = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {Unhex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {long_key, "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {long_key,
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
       "to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) EXPECT_EQ(crypto::HexEncode(crypto::HmacSha256(c.key, c.data)), c.hex);
}

TEST(CryptoHmacTest, Rfc2202Sha1) {
  const std::string long_key(80, '\xaa');
  const std::vector<HmacCase> cases = {
      {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {long_key, "Test Using Larger Than Block-Size Key - Hash Key First",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {long_key, "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  for (const auto& c : cases) EXPECT_EQ(crypto::HexEncode(crypto::HmacSha1(c.key, c.data)), c.hex);
}

TEST(CryptoHmacTest, EmptyKeyAndDataAreAllowed) {
  // Well-known values of HMAC with an empty key over empty data.
  EXPECT_EQ(crypto::HexEncode(crypto::HmacSha256("", "")),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
  EXPECT_EQ(crypto::HexEncode(crypto::HmacSha1("", "")), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

TEST(CryptoHmacTest, ConstantTimeEqualsComparesWholeBytes) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"", "", true},
      {"abc", "abc", true},
      {"abc", "abd", false},
      {"abc", "ab", false},
      {"abc", "ABC", false},
      {std::string("a\0b", 3), std::string("a\0c", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(crypto::ConstantTimeEquals(c.a, c.b), c.equal) << c.a << "|" << c.b;
}

// ---- AES-256-CBC ----

class CryptoAesTest : public ::testing::Test {
 protected:
  // NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt).
  const std::string key = Unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string iv = Unhex("000102030405060708090a0b0c0d0e0f");
  const std::string plaintext = Unhex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string ciphertext = Unhex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
};

TEST_F(CryptoAesTest, MatchesTheNistVectorAndAddsAWholePaddingBlock) {
  auto sealed = crypto::Aes256CbcEncrypt(key, iv, plaintext);
  ASSERT_TRUE(sealed);
  ASSERT_EQ(sealed->size(), 80u);
  EXPECT_EQ(sealed->substr(0, 64), ciphertext);
  EXPECT_EQ(crypto::Aes256CbcDecrypt(key, iv, *sealed), plaintext);
}

TEST_F(CryptoAesTest, TextInPiecesGivesTheCiphertextAndHmacOfTheWhole) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += static_cast<char>(i * 7);
  for (std::size_t piece : {1u, 7u, 15u, 16u, 17u, 333u, 1000u}) {
    crypto::Aes256CbcEncryptor cipher(key, iv);
    crypto::HmacStream mac(crypto::Digest::Sha256, key);
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += piece) {
      out += cipher.Update(text.substr(at, piece));
      mac.Update(text.substr(at, piece));
    }
    out += cipher.Final();
    EXPECT_EQ(out, *crypto::Aes256CbcEncrypt(key, iv, text)) << piece;
    EXPECT_EQ(mac.Final(), crypto::HmacSha256(key, text)) << piece;
  }
  const crypto::HmacStream keyed(crypto::Digest::Sha256, key);
  for (const std::string& data : {std::string(), std::string("one"), text})
    EXPECT_EQ(keyed.Of(data), crypto::HmacSha256(key, data));
  crypto::HmacStream sha1(crypto::Digest::Sha1, "key");
  sha1.Update("The quick brown fox ");
  sha1.Update("jumps over the lazy dog");
  EXPECT_EQ(sha1.Final(), crypto::HmacSha1("key", "The quick brown fox jumps over the lazy dog"));
  EXPECT_THROW(crypto::Aes256CbcEncryptor(key.substr(1), iv), std::invalid_argument);
  EXPECT_THROW(crypto::Aes256CbcEncryptor(key, iv.substr(1)), std::invalid_argument);
}

TEST_F(CryptoAesTest, RoundTripsEveryLengthAroundTheBlockSize) {
  std::string all = AllByteValues();
  for (std::size_t len : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 256u}) {
    std::string data = all.substr(0, len);
    auto sealed = crypto::Aes256CbcEncrypt(key, iv, data);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), (len / 16 + 1) * 16) << len;
    EXPECT_EQ(crypto::Aes256CbcDecrypt(key, iv, *sealed), data) << len;
  }
}

TEST_F(CryptoAesTest, BadInputGivesNulloptNeverAThrow) {
  std::string sealed = *crypto::Aes256CbcEncrypt(key, iv, plaintext);
  // The last block is all padding (16 bytes of 0x10); flipping bits of the block
  // before it flips the same bits of the padding.
  auto tamper = [&](std::size_t at, char mask) {
    std::string s = sealed;
    s[at] = static_cast<char>(s[at] ^ mask);
    return s;
  };
  struct Case {
    const char* what;
    std::string key, iv, input;
  };
  const std::vector<Case> cases = {
      {"short key", key.substr(0, 31), iv, sealed},
      {"long key", key + "x", iv, sealed},
      {"empty key", "", iv, sealed},
      {"short iv", key, iv.substr(0, 15), sealed},
      {"long iv", key, iv + "x", sealed},
      {"empty ciphertext", key, iv, ""},
      {"partial block", key, iv, sealed.substr(0, 15)},
      {"block and a bit", key, iv, sealed.substr(0, 17)},
      {"padding byte too large", key, iv, tamper(63, 0x01)},  // 0x11
      {"padding byte zero", key, iv, tamper(63, 0x10)},        // 0x00
      {"padding bytes disagree", key, iv, tamper(60, 0x01)},
  };
  for (const auto& c : cases) {
    std::optional<std::string> out;
    EXPECT_NO_THROW(out = crypto::Aes256CbcDecrypt(c.key, c.iv, c.input)) << c.what;
    EXPECT_EQ(out, std::nullopt) << c.what;
  }
  EXPECT_EQ(crypto::Aes256CbcEncrypt(key.substr(1), iv, "x"), std::nullopt);
  EXPECT_EQ(crypto::Aes256CbcEncrypt(key, iv.substr(1), "x"), std::nullopt);

  // A wrong key never gives back the plaintext.
  std::string other_key(32, 'k');
  auto wrong = crypto::Aes256CbcDecrypt(other_key, iv, sealed);
  EXPECT_TRUE(!wrong || *wrong != plaintext);
}

// ---- random ----

TEST(CryptoRandomTest, BytesHaveTheAskedLengthAndDiffer) {
  EXPECT_EQ(crypto::RandomBytes(0), "");
  std::string a = crypto::RandomBytes(32), b = crypto::RandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  // More than one piece of the generator's fill.
  EXPECT_EQ(crypto::RandomBytes((1 << 20) + 7).size(), (1u << 20) + 7);
}

TEST(CryptoRandomTest, IntegersStayInRangeAndReachBothEnds) {
  std::set<std::int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    std::int64_t v = crypto::RandomInRange(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(crypto::RandomInRange(5, 5), 5);
  EXPECT_EQ(crypto::RandomInRange(9, 2), 9);
  // The widest range does not overflow.
  crypto::RandomInRange(INT64_MIN, INT64_MAX);
  std::int64_t top = crypto::RandomInRange(INT64_MAX - 1, INT64_MAX);
  EXPECT_GE(top, INT64_MAX - 1);
}

}  // namespace

namespace {

TEST(CryptoSecretTest, SecretsLiveInPagesThatCoreDumpsLeaveOut) {
  // Sizes of a shared page's classes, a class's largest block, and pages of its own.
  for (std::size_t size : {1u, 40u, 2048u, 2049u, 70000u}) {
    crypto::Secret secret(std::string(size, 's'));
    EXPECT_TRUE(crypto::testing::LeftOutOfDumps(secret.view().data())) << size;
    secret.Append("more");  // a secret that grows moves within such pages
    EXPECT_TRUE(crypto::testing::LeftOutOfDumps(secret.view().data())) << size;
    EXPECT_EQ(secret.view(), std::string(size, 's') + "more");
  }
  const std::string plain(4096, 'p');
  EXPECT_FALSE(crypto::testing::LeftOutOfDumps(plain.data()));  // the ordinary heap is dumped
}

}  // namespace

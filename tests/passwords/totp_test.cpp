// One-time codes: the published reference codes, the key address's
// parameters and the secrets that give no code.
#include "passwords/totp.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/comma_locale.h"
#include "support/virtual_clock.h"

namespace {

constexpr const char* kSha1Key = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";  // "12345678901234567890"
constexpr const char* kSha256Key = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA====";

std::string At(const std::string& secret, std::int64_t now, int* left = nullptr, int* period = nullptr) {
  int l = -1, p = -1;
  std::string code = Totp::CodeAt(secret, now, l, p);
  if (left) *left = l;
  if (period) *period = p;
  return code;
}

TEST(TotpTest, ReferenceCodesForSha1AndSha256WithSixAndEightDigits) {
  const std::string sha1_8 = std::string("otpauth://totp/x?secret=") + kSha1Key + "&digits=8";
  const std::string sha256_8 =
      std::string("otpauth://totp/x?secret=") + kSha256Key + "&digits=8&algorithm=SHA256";
  const struct {
    std::int64_t time;
    const char *sha1, *sha256, *six;
  } cases[] = {
      {59, "94287082", "46119246", "287082"},
      {1111111109, "07081804", "68084774", "081804"},
      {1111111111, "14050471", "67062674", "050471"},
      {1234567890, "89005924", "91819424", "005924"},
      {2000000000, "69279037", "90698825", "279037"},
      {20000000000, "65353130", "77737706", "353130"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(At(sha1_8, c.time), c.sha1) << c.time;
    EXPECT_EQ(At(sha256_8, c.time), c.sha256) << c.time;
    EXPECT_EQ(At(kSha1Key, c.time), c.six) << c.time;  // leading zeros kept
  }
}

TEST(TotpTest, TheClockGivesTheCodeAndTheSecondsLeftInTheStep) {
  testsupport::VirtualClock clock(1111111109.75);
  int left = 0, period = 0;
  EXPECT_EQ(Totp::Code(kSha1Key, left, period), "081804");
  EXPECT_EQ(period, 30);
  EXPECT_EQ(left, 1);  // the step's last second
  At(kSha1Key, 1111111110, &left);
  EXPECT_EQ(left, 30);  // its first
}

TEST(TotpTest, KeyAddressParametersAndTheirBounds) {
  const std::string key = kSha1Key;
  const std::string sha256 = "otpauth://totp/x?secret=" + std::string(kSha256Key) + "&digits=8";
  const struct {
    std::string secret;
    std::string code;
    int period;
  } cases[] = {
      // A bare key in lower case, in groups, with padding.
      {"gezd gnbv-gy3t qojq gezdgnbvgy3tqojq==", "287082", 30},
      {"OTPAUTH://totp/a?SECRET=" + key + "&Digits=8", "94287082", 30},
      {sha256 + "&algorithm=sha256", "46119246", 30},
      {sha256 + "&algorithm=SHA512", "97599872", 30},   // computed with SHA-1
      {sha256 + "&algorithm=SHA-256", "97599872", 30},  // the same
      {sha256 + "&algorithm=SHA256&algorithm=SHA1", "46119246", 30},
      {"otpauth://totp/a?secret=" + key + "&period=45.9", "287082", 45},
      {"otpauth://totp/a?secret=" + key + "&period=4.5e1", "287082", 45},
      {"otpauth://totp/a?secret=" + key + "&period=1,5e1", "", 1},
      {"otpauth://totp/a?secret=" + key + "&period=0", "", 1},
      {"otpauth://totp/a?secret=" + key + "&period=-5", "", 1},
      {"otpauth://totp/a?secret=" + key + "&period=soon", "", 1},
      {"otpauth://totp/a?secret=" + key + "&period=1e30", "", Totp::kMaxPeriod},
      {"otpauth://totp/a?secret=" + key + "&period=inf", "", Totp::kMaxPeriod},
      {"otpauth://totp/a?secret=" + key + "&digits=7", "287082", 30},
      {"otpauth://totp/a?secret=" + key + "&digits=10", "287082", 30},
      {"otpauth://totp/a?secret=" + key + "&digits=8.5", "94287082", 30},
      {"otpauth://totp/a?secret=" + key + "&digits=1e300", "287082", 30},
      {"otpauth://totp/a?secret=" + key + "&period=%34%35", "287082", 45},
      {"otpauth://totp/a?=x&secret&secret=ZZ&secret=" + key, "287082", 30},
  };
  // The same whatever the locale's decimal mark.
  for (const bool comma : {false, true}) {
    std::optional<testsupport::CommaLocale> locale;
    if (comma) {
      locale.emplace(::testing::TempDir());
      ASSERT_FALSE(locale->Name().empty()) << "no locale with a decimal comma";
    }
    for (const auto& c : cases) {
      int left = 0, period = 0;
      const std::string code = Totp::CodeAt(c.secret, 59, left, period);
      if (!c.code.empty()) EXPECT_EQ(code, c.code) << c.secret;
      else EXPECT_EQ(code.size(), 6u) << c.secret;
      EXPECT_EQ(period, c.period) << c.secret << (comma ? " (comma locale)" : "");
      EXPECT_GE(left, 1) << c.secret;
      EXPECT_LE(left, period) << c.secret;
    }
  }
}

TEST(TotpTest, UnusableSecretsGiveNoCode) {
  const std::string cases[] = {
      "",
      "   ",
      "GEZDGNBVGY3TQOJ0",  // 0, 1, 8 and 9 are not in the alphabet
      "GEZDGNBVGY3TQOJ1",
      "GEZDGNBV8Y3TQOJQ",
      "GEZD9NBVGY3TQOJQ",
      "GEZD.GNBV",
      "GEZD\tGNBV",
      "GEZD\nGNBV",
      "G",  // five bits: no byte
      "====",
      "otpauth://totp/x",                   // no query
      "otpauth://totp/x?issuer=Shop",       // no secret
      "otpauth://totp/x?secret=GEZD%301",  // "0" once decoded
      std::string(Totp::kMaxSecret + 1, 'A'),
  };
  for (const std::string& secret : cases) {
    int left = -1, period = -1;
    EXPECT_EQ(Totp::CodeAt(secret, 59, left, period), "") << secret;
    EXPECT_EQ(left, 0) << secret;
    EXPECT_EQ(period, 30) << secret;
  }
}

TEST(TotpTest, Base32DecodesFiveBytesPerEightCharacters) {
  EXPECT_EQ(Totp::Base32(kSha1Key), "12345678901234567890");
  EXPECT_EQ(Totp::Base32("MZXW6YQ"), "foob");  // left-over bits dropped
  EXPECT_EQ(Totp::Base32("my======"), "f");
  EXPECT_EQ(Totp::Base32("A"), "");
  EXPECT_EQ(Totp::Base32(""), std::nullopt);
  EXPECT_EQ(Totp::Base32("MY1"), std::nullopt);
}

}  // namespace

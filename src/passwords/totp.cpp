#include "passwords/totp.h"

#include <cmath>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "vault/vault_crypto.h"

namespace Totp {
namespace {

// The number at the start of the text ("45.9s" gives 45.9, "inf" an endless
// one); 0 without one.
double LeadingNumber(const std::string& text) {
  const std::string trimmed = Text::Trim(text);
  for (const char* sign : {"", "+", "-"})
    if (Text::StartsWithNoCase(trimmed, std::string(sign) + "inf")) return *sign == '-' ? -HUGE_VAL : HUGE_VAL;
  return Numbers::Val(trimmed);
}

// A number's whole part, cut into lo..hi first: a garbled huge one never overflows.
int WholeIn(double value, int lo, int hi) {
  if (!(value >= lo)) return lo;  // also NaN
  if (value >= hi) return hi;
  return static_cast<int>(value);
}

}  // namespace

std::optional<std::string> Base32(std::string_view text) {
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  bool any = false;
  for (char c : text) {
    if (c == ' ' || c == '-' || c == '=') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::size_t value = kAlphabet.find(c);
    if (value == std::string_view::npos) return std::nullopt;
    any = true;
    buffer = ((buffer << 5) | static_cast<std::uint32_t>(value)) & 0xFFFF;
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
      buffer &= (1u << bits) - 1;
    }
  }
  if (!any) return std::nullopt;
  return out;
}

std::string CodeAt(std::string_view secret, std::int64_t now, int& seconds_left, int& period) {
  seconds_left = 0;
  period = 30;
  int algorithm = VaultCrypto::kSha1;
  int digits = 6;
  if (secret.size() > kMaxSecret) return "";
  const std::string s = Text::Trim(std::string(secret));
  std::string key_text = s;
  if (Text::StartsWithNoCase(s, "otpauth://")) {
    const std::size_t q = s.find('?');
    if (q == std::string::npos) return "";
    key_text.clear();
    for (const std::string& part : Text::Split(s.substr(q + 1), '&')) {
      const std::size_t eq = part.find('=');
      if (eq == std::string::npos || eq == 0) continue;
      const std::string name = Text::Lower(part.substr(0, eq));
      const std::string value = platform::crypto::UrlDecode(part.substr(eq + 1));
      if (name == "secret") {
        key_text = value;
      } else if (name == "period") {
        period = WholeIn(LeadingNumber(value), 1, kMaxPeriod);
      } else if (name == "digits") {
        digits = WholeIn(LeadingNumber(value), 0, 100);
      } else if (name == "algorithm") {
        if (Text::EqualsNoCase(value, "SHA256")) algorithm = VaultCrypto::kSha256;
      }
    }
  }
  if (digits != 8) digits = 6;
  const std::optional<std::string> key = Base32(key_text);
  if (!key || key->empty()) return "";

  const std::int64_t step = period;
  std::int64_t counter = now / step;
  std::int64_t into = now % step;
  if (into < 0) into += step, --counter;  // before 1970: floor, not toward zero
  seconds_left = static_cast<int>(step - into);
  std::string message(8, '\0');
  auto c = static_cast<std::uint64_t>(counter);
  for (int i = 7; i >= 0; --i, c >>= 8) message[i] = static_cast<char>(c & 0xFF);
  const std::string mac = VaultCrypto::HMAC(algorithm, *key, message);
  if (mac.size() < 20) return "";
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(mac[i]));
  };
  const std::size_t offset = byte(mac.size() - 1) & 0x0F;
  const std::uint32_t value = ((byte(offset) & 0x7F) << 24) | (byte(offset + 1) << 16) |
                              (byte(offset + 2) << 8) | byte(offset + 3);
  std::string code = std::to_string(value % (digits == 8 ? 100000000u : 1000000u));
  if (code.size() < std::size_t(digits)) code.insert(0, std::size_t(digits) - code.size(), '0');
  return code;
}

std::string Code(std::string_view secret, int& seconds_left, int& period) {
  const auto now = static_cast<std::int64_t>(std::floor(platform::WallSeconds()));
  return CodeAt(secret, now, seconds_left, period);
}

}  // namespace Totp

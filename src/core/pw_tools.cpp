#include "core/pw_tools.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/clipboard.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "platform/text_case.h"

namespace PwTools {
namespace {

// Clears still to run (one per copy) and the text of the latest copy.
std::int64_t mClipSerial = 0;
std::string mClipText;

void ForgetClipText() {
  if (!mClipText.empty()) std::memset(mClipText.data(), 0, mClipText.size());
  mClipText.clear();
}

// The next code point of text from at, as its UTF-8 bytes; a byte that
// starts no valid sequence stands alone.
std::string_view NextCharacter(std::string_view text, std::size_t at, char32_t& code) {
  const auto b = static_cast<unsigned char>(text[at]);
  std::size_t len = 1;
  code = b;
  if (b >= 0xC2 && b <= 0xDF) len = 2, code = b & 0x1F;
  else if (b >= 0xE0 && b <= 0xEF) len = 3, code = b & 0x0F;
  else if (b >= 0xF0 && b <= 0xF4) len = 4, code = b & 0x07;
  if (len > 1) {
    if (at + len > text.size()) len = 1;
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(text[at + k]);
      if ((c & 0xC0) != 0x80) {
        len = 1;
        break;
      }
      code = (code << 6) | (c & 0x3F);
    }
    if (len == 1) code = b;
  }
  return text.substr(at, len);
}

}  // namespace

int Strength(std::string_view password) {
  if (password.empty()) return 0;
  // Distinct characters, letter case ignored, in one walk: each character is
  // folded only the first time it is met, and folded forms are looked up in a
  // table (single ASCII bytes) or a hash set (the rest). Both hold secrets, so
  // their memory is wiped when it goes.
  using Wiping = platform::crypto::WipingAllocator<char>;
  using Form = std::basic_string<char, std::char_traits<char>, Wiping>;
  struct FormHash {
    std::size_t operator()(const Form& f) const { return std::hash<std::string_view>()({f.data(), f.size()}); }
  };
  std::array<bool, 128> ascii_forms{};
  std::size_t ascii_count = 0;
  std::unordered_set<Form, FormHash, std::equal_to<Form>, platform::crypto::WipingAllocator<Form>> forms;
  std::unordered_set<std::uint64_t, std::hash<std::uint64_t>, std::equal_to<std::uint64_t>,
                     platform::crypto::WipingAllocator<std::uint64_t>>
      met;  // characters beyond ASCII already folded, by their bytes and length
  auto note_ascii = [&](unsigned char c) {
    if (!ascii_forms[c]) ascii_forms[c] = true, ++ascii_count;
  };

  bool lower = false, upper = false, digit = false, other = false;
  std::size_t length = 0;
  for (std::size_t at = 0; at < password.size();) {
    char32_t code = 0;
    const std::string_view ch = NextCharacter(password, at, code);
    at += ch.size();
    ++length;
    const auto first = static_cast<unsigned char>(ch[0]);
    if (first < 0x80) {
      note_ascii(first >= 'A' && first <= 'Z' ? first - 'A' + 'a' : first);
    } else {
      std::uint64_t key = ch.size();
      for (char b : ch) key = (key << 8) | static_cast<unsigned char>(b);
      if (met.insert(key).second) {
        std::string folded = platform::text::CaseFold(ch);
        if (folded.size() == 1 && static_cast<unsigned char>(folded[0]) < 0x80)
          note_ascii(static_cast<unsigned char>(folded[0]));
        else
          forms.emplace(folded.data(), folded.size());
        platform::crypto::Wipe(folded);
      }
    }
    if (code >= 'a' && code <= 'z') lower = true;
    else if (code >= 'A' && code <= 'Z') upper = true;
    else if (code >= '0' && code <= '9') digit = true;
    else other = true;
  }
  const std::size_t distinct = ascii_count + forms.size();
  const int pool = (lower ? 26 : 0) + (upper ? 26 : 0) + (digit ? 10 : 0) + (other ? 33 : 0);
  const double repeats = double(length - distinct);
  const double effective = double(distinct) + 0.25 * repeats;
  const double bits = effective * (std::log(double(pool)) / std::log(2.0));
  if (bits < 28) return 0;
  if (bits < 40) return 1;
  if (bits < 60) return 2;
  if (bits < 80) return 3;
  return 4;
}

void CopyText(const std::string& text) {
  if (!platform::clipboard::SetSecretText(text)) platform::clipboard::SetText(text);
  ForgetClipText();
  mClipText = text;
  ++mClipSerial;
  platform::CallLater(kClipClearMs, [] { ClearClipboard(); });
}

void ClearClipboard() {
  if (--mClipSerial > 0) return;  // a later copy's own clear will act
  if (mClipText.empty()) return;
  // Only while the program still owns the clipboard with that text: what the
  // user copied since stays.
  platform::clipboard::ClearSecret(mClipText);
  ForgetClipText();
}

void FlushClipboard() {
  mClipSerial = 1;
  ClearClipboard();
}

namespace testing {
void Reset() {
  mClipSerial = 0;
  ForgetClipText();
}
}  // namespace testing

}  // namespace PwTools

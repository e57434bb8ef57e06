#include "core/text.h"

#include <algorithm>
#include <atomic>

#include "platform/text_case.h"
#include "platform/text_utf8.h"

namespace Text {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::atomic<std::uint64_t> mCaseChanges{0};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string LeftChars(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < count; ++n) {
    ++i;  // past the lead byte, then past its continuation bytes
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(text.substr(0, i));
}

std::string Lower(std::string_view text) {
  mCaseChanges.fetch_add(1, std::memory_order_relaxed);
  return platform::text::Lower(text);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (IsAscii(a) && IsAscii(b)) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
  }
  return platform::text::CaseFold(a) == platform::text::CaseFold(b);
}

std::string FoldCase(std::string_view text) {
  mCaseChanges.fetch_add(1, std::memory_order_relaxed);
  if (!IsAscii(text)) return platform::text::CaseFold(text);
  std::string folded(text);
  for (char& c : folded) c = AsciiLower(c);
  return folded;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (IsAscii(prefix) && IsAscii(text.substr(0, prefix.size())))
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
  return platform::text::CaseFold(text).rfind(platform::text::CaseFold(prefix), 0) == 0;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return platform::text::CaseFold(text).find(platform::text::CaseFold(part)) != std::string::npos;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool AtAsciiNoCase(std::string_view text, std::size_t pos, std::string_view word) {
  return pos <= text.size() && text.size() - pos >= word.size() &&
         std::equal(word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(pos),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::size_t FindAsciiNoCase(std::string_view text, std::string_view part, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  auto start = text.begin() + static_cast<std::ptrdiff_t>(from);
  auto found = std::search(start, text.end(), part.begin(), part.end(),
                           [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
  if (found == text.end() && !part.empty()) return std::string_view::npos;
  return static_cast<std::size_t>(found - text.begin());
}

std::string ValidUTF8(std::string_view text) { return platform::text::MakeValidUTF8(text); }

std::string_view Trimmed(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string Trim(std::string_view text) { return std::string(Trimmed(text)); }

std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t at = text.find('\n', start);
    size_t end = at == std::string_view::npos ? text.size() : at;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.emplace_back(line);
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

namespace testing {
std::uint64_t CaseChanges() { return mCaseChanges.load(std::memory_order_relaxed); }
}  // namespace testing

}  // namespace Text

#include "platform/text_case.h"

#include <glib.h>

#include <algorithm>

namespace platform::text {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

template <class F>
std::string ThroughGlib(std::string_view text, F fn, std::string (*ascii)(std::string_view) = AsciiLower) {
  if (IsAscii(text) || !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    return ascii(text);
  gchar* done = fn(text.data(), static_cast<gssize>(text.size()));
  std::string out(done ? done : "");
  g_free(done);
  return out;
}

}  // namespace

std::string Lower(std::string_view text) { return ThroughGlib(text, g_utf8_strdown); }

std::string Upper(std::string_view text) { return ThroughGlib(text, g_utf8_strup, AsciiUpper); }

std::string CaseFold(std::string_view text) { return ThroughGlib(text, g_utf8_casefold); }

}  // namespace platform::text

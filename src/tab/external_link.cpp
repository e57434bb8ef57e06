/*
 * Recognises addresses meant for other programs by their scheme prefix and passes them on to the
 * platform's default handler. Each public function trims its own input. OpenLink tests length and
 * control characters before the scheme, then hands over the trimmed copy.
 */
#include "tab/external_link.h"

#include "core/text.h"
#include "platform/launcher.h"

namespace ExternalLink {
namespace {

constexpr std::size_t kMaxEmail = 254;
constexpr std::size_t kMaxAddress = 4000;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but counts
// once.
std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

bool IsExternal(std::string_view url) {
  std::string t = Text::Trim(url);
  for (std::string_view scheme : {"mailto:", "tel:", "sms:", "facetime:", "facetime-audio:"})
    if (Text::StartsWithNoCase(t, scheme)) return true;
  return false;
}

bool LooksLikeEmail(std::string_view text) {
  std::string t = Text::Trim(text);
  if (t.empty() || CharCount(t) > kMaxEmail) return false;
  if (t.find_first_of(" /:") != std::string::npos) return false;
  std::size_t at = t.find('@');
  if (at == std::string::npos || at == 0) return false;
  if (t.find('@', at + 1) != std::string::npos) return false;
  std::string domain = t.substr(at + 1);
  if (CharCount(domain) < 3) return false;
  if (domain.find('.') == std::string::npos || domain.front() == '.' || domain.back() == '.') return false;
  return true;
}

bool OpenLink(std::string_view url) {
  std::string t = Text::Trim(url);
  if (t.empty() || CharCount(t) > kMaxAddress) return false;
  // The explicit length 3 keeps the NUL in the set; without it the view would end before it.
  if (t.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) return false;
  if (!IsExternal(t)) return false;
  return platform::OpenWithDefaultHandler(t);
}

}  // namespace ExternalLink

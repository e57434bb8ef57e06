/*
 * Recognises page commands by their address prefix and title messages by their marker, and cuts
 * out their parts as owned strings, keeping no state between calls.
 */
#include "tab/page_signals.h"

#include <cctype>

#include "core/text.h"

namespace PageSignals {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Gives the first match; an empty part matches at 0.
std::size_t FindNoCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return std::string_view::npos;
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    std::size_t k = 0;
    // The casts matter: tolower is undefined for negative char values, which UTF-8 bytes can be.
    while (k < part.size() && std::tolower(static_cast<unsigned char>(text[i + k])) ==
                                  std::tolower(static_cast<unsigned char>(part[k])))
      ++k;
    if (k == part.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace

bool IsCommand(std::string_view url) { return Text::StartsWithNoCase(url, kCommandHost); }

bool IsCommandNamed(std::string_view url, std::string_view name) {
  // IsCommand must come first: it ensures url is at least as long as the host, so substr cannot
  // throw.
  return IsCommand(url) && Text::StartsWithNoCase(url.substr(kCommandHost.size()), name);
}

std::string CommandValue(std::string_view url, std::string_view key) {
  std::size_t at = FindNoCase(url, key);
  return at == std::string_view::npos ? std::string() : std::string(url.substr(at + key.size()));
}

std::string DecodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    int hi = 0, lo = 0;
    // "%41" gives 4 * 16 + 1 = 65, "A"; in "%4G" the "%" is copied alone and the scan goes on at
    // "4".
    if (text[i] == '%' && i + 2 < text.size() && (hi = HexValue(text[i + 1])) >= 0 &&
        (lo = HexValue(text[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      // Decoded bytes are not scanned again: "%2541" gives "%41".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<TitleMessage> ParseTitle(std::string_view title) {
  if (!Text::StartsWithNoCase(title, kTitleMarker)) return std::nullopt;
  std::string_view rest = title.substr(kTitleMarker.size());
  std::size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return TitleMessage{std::string(rest), ""};
  // Only the first bar splits: "a|b|c" gives kind "a", payload "b|c".
  return TitleMessage{std::string(rest.substr(0, bar)), std::string(rest.substr(bar + 1))};
}

}  // namespace PageSignals

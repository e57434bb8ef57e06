#include "platform/text_utf8.h"

#include <glib.h>

namespace platform::text {
namespace {

// Calls bad with the position of every byte that is no part of valid UTF-8
// (GLib counts a NUL byte as one), then returns.
template <class F>
void ForEachInvalidByte(std::string_view text, F bad) {
  std::size_t at = 0;
  while (at < text.size()) {
    const gchar* end = nullptr;
    const gchar* start = text.data() + at;
    if (g_utf8_validate(start, static_cast<gssize>(text.size() - at), &end)) return;
    at += static_cast<std::size_t>(end - start);
    bad(at);
    ++at;
  }
}

}  // namespace

std::string MakeValidUTF8(std::string_view text) {
  std::string out;
  std::size_t copied = 0;
  ForEachInvalidByte(text, [&](std::size_t at) {
    if (out.empty()) out.reserve(text.size() + 16);
    out.append(text.substr(copied, at - copied));
    out += "\xEF\xBF\xBD";
    copied = at + 1;
  });
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

std::size_t InvalidUTF8Bytes(std::string_view text) {
  std::size_t count = 0;
  ForEachInvalidByte(text, [&](std::size_t) { ++count; });
  return count;
}

}  // namespace platform::text

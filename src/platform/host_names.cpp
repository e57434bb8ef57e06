/*
 * Wraps GLib's host name conversion, handing back the input when GLib returns null, and counts the
 * scripts mixed in a text.
 */
#include "platform/host_names.h"

#include <glib.h>

#include <set>

namespace platform::host_names {

namespace {

// Takes ownership of a GLib string: it is copied, then released with g_free, so callers must not
// use the pointer again.
std::string Take(gchar* text, std::string_view fallback) {
  if (!text) return std::string(fallback);
  std::string out = text;
  g_free(text);
  return out;
}

}  // namespace

std::string ToUnicode(std::string_view host) {
  const std::string text(host);
  return Take(g_hostname_to_unicode(text.c_str()), host);
}

std::string ToAscii(std::string_view host) {
  const std::string text(host);
  return Take(g_hostname_to_ascii(text.c_str()), host);
}

int ScriptCount(std::string_view text) {
  const std::string copy(text);
  // Broken UTF-8, or a NUL inside the text, reports 2, the same answer as a mixed text.
  if (!g_utf8_validate(copy.c_str(), static_cast<gssize>(copy.size()), nullptr)) return 2;
  std::set<int> scripts;
  for (const gchar* p = copy.c_str(); *p; p = g_utf8_next_char(p)) {
    GUnicodeScript script = g_unichar_get_script(g_utf8_get_char(p));
    switch (script) {
      case G_UNICODE_SCRIPT_COMMON:
      case G_UNICODE_SCRIPT_INHERITED:
        continue;
      case G_UNICODE_SCRIPT_HIRAGANA:
      case G_UNICODE_SCRIPT_KATAKANA:
      case G_UNICODE_SCRIPT_HANGUL:
      case G_UNICODE_SCRIPT_BOPOMOFO:
        // Folding these into Han makes kanji with hiragana count 1, while Latin with Cyrillic
        // gives 2 and "123" gives 0.
        script = G_UNICODE_SCRIPT_HAN;
        break;
      default:
        break;
    }
    scripts.insert(static_cast<int>(script));
  }
  return static_cast<int>(scripts.size());
}

}  // namespace platform::host_names

#include "platform/charset.h"

#include <glib.h>

namespace platform::text {

std::optional<std::string> ToUTF8(std::string_view text, const std::string& charset) {
  if (charset.empty() || text.size() > static_cast<std::size_t>(G_MAXSSIZE)) return std::nullopt;
  gsize written = 0;
  GError* failure = nullptr;
  gchar* out = g_convert(text.data(), static_cast<gssize>(text.size()), "UTF-8", charset.c_str(), nullptr,
                         &written, &failure);
  if (failure) g_error_free(failure);
  if (!out) return std::nullopt;
  std::string converted(out, written);
  g_free(out);
  return converted;
}

}  // namespace platform::text

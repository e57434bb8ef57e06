// A CSV export of logins as the import wizard reads it, in any encoding: the
// six lists keep one length, every kept row has a user name or a password,
// every value kept is well-formed UTF-8 (a file is read whole or refused,
// never patched) and within the bounds, and a refused file keeps nothing.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "passwords/pw_import.h"

namespace {

bool WellFormed(std::string_view s) {
  for (std::size_t at = 0; at < s.size();) {
    const auto b = static_cast<unsigned char>(s[at]);
    std::size_t len = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3
                                     : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
    if (len == 0 || at + len > s.size()) return false;
    std::uint32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[at + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    at += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PwImport store;
  const int n = store.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::size_t rows = static_cast<std::size_t>(n);
  if (n < 0 || store.pTitle.size() != rows || store.pURL.size() != rows || store.pUser.size() != rows ||
      store.pPass.size() != rows || store.pNotes.size() != rows || store.pOTP.size() != rows)
    std::abort();
  if (store.Refused() != PwImport::Refusal::kNone && (n != 0 || store.RefusedLine() < 1)) std::abort();
  if (rows > PwImport::kMaxRows) std::abort();
  for (std::size_t i = 0; i < rows; ++i) {
    if (store.pUser[i].empty() && store.pPass[i].empty()) std::abort();
    for (const PwImport::List* list :
         {&store.pTitle, &store.pURL, &store.pUser, &store.pPass, &store.pNotes, &store.pOTP})
      if ((*list)[i].size() > PwImport::kMaxValueBytes ||
          !WellFormed(std::string_view((*list)[i].data(), (*list)[i].size())))
        std::abort();
  }
  (void)store.WithOTP();
  (void)store.WithNotes();
  (void)store.Altered();
  store.Clear();
  return 0;
}

// A CSV export of logins as the import wizard reads it: the six lists keep
// one length, and every kept row has a user name or a password.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "passwords/pw_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PwImport store;
  const int n = store.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::size_t rows = static_cast<std::size_t>(n);
  if (n < 0 || store.pTitle.size() != rows || store.pURL.size() != rows || store.pUser.size() != rows ||
      store.pPass.size() != rows || store.pNotes.size() != rows || store.pOTP.size() != rows)
    std::abort();
  for (std::size_t i = 0; i < rows; ++i)
    if (store.pUser[i].empty() && store.pPass[i].empty()) std::abort();
  (void)store.WithOTP();
  (void)store.WithNotes();
  store.Clear();
  return 0;
}

// The file of failed session-password checks as a check reads it: whatever
// it holds, a check of an empty password is refused at once, without asking
// the system, and leaves the file as it was.
#include <cstdlib>

#include "core/settings.h"
#include "fuzz_home.h"
#include "platform/files.h"
#include "vault/mac_auth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  const std::string_view bytes = fuzzhome::Bytes(data, size);
  fuzzhome::WriteDataFile("authentification_echecs.txt", bytes);
  int answers = 0;
  bool accepted = true;
  MacAuth::CheckPassword("", [&](bool ok) {
    ++answers;
    accepted = ok;
  });
  if (answers != 1 || accepted) std::abort();
  const platform::files::ReadResult after =
      platform::files::ReadFile(Settings::DataFolder() / "authentification_echecs.txt", 1 << 20);
  if (!after.ok() || after.data != bytes) std::abort();
  return 0;
}

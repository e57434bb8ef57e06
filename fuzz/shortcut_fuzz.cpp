// An internet shortcut handed to the program: the first byte picks the kind
// (".url", ".webloc" or ".inetloc"), the rest is the file.
#include <fuzzer/FuzzedDataProvider.h>

#include "app/app.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  static const char* const kNames[] = {"link.url", "link.webloc", "link.inetloc"};
  FuzzedDataProvider in(data, size);
  const fuzzhome::fs::path file = fuzzhome::Work() / kNames[in.ConsumeIntegralInRange(0, 2)];
  fuzzhome::WriteFile(file, in.ConsumeRemainingBytesAsString());
  App::ShortcutURL(file.string());
  return 0;
}

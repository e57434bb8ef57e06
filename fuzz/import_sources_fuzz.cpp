// A Chromium-family browser's "Local State", read for the names of its
// profiles when the import looks for sources.
#include "fuzz_home.h"
#include "importexport/import_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzhome::fs::path kData = [] {
    const fuzzhome::fs::path folder = fuzzhome::Root() / "home/.config/chromium";
    fuzzhome::WriteFile(folder / "Default/Bookmarks", "{}");
    fuzzhome::WriteFile(folder / "Profile 1/Bookmarks", "{}");
    return folder;
  }();
  fuzzhome::WriteFile(kData / "Local State", fuzzhome::Bytes(data, size));
  Importer::Detect();
  return 0;
}

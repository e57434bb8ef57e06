// A Chromium-family profile's "Bookmarks" file.
#include "fuzz_home.h"
#include "importexport/bookmark_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  ImportData bookmarks;
  Importer::ParseChromiumBookmarks(fuzzhome::Bytes(data, size), bookmarks);
  return 0;
}

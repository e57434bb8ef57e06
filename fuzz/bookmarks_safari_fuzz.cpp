// Safari's "Bookmarks.plist": the input is the property list itself, XML or
// binary, as a picked file or a damaged or hostile one would be.
#include <cstddef>
#include <cstdint>
#include <string>

#include "importexport/bookmark_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ImportData bookmarks;
  Importer::ParseSafariBookmarks(std::string(reinterpret_cast<const char*>(data), size), bookmarks);
  return 0;
}

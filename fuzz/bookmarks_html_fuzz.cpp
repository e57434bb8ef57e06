// A bookmark file chosen for import (the Netscape HTML form), and the text
// helpers it reads titles and folder names with.
#include "fuzz_home.h"
#include "importexport/bookmark_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  const std::string_view html = fuzzhome::Bytes(data, size);
  ImportData bookmarks;
  Importer::ParseHTMLBookmarks(html, bookmarks);
  Importer::HtmlDecode(std::string(html));
  Importer::IsContainerName(Importer::StripTags(html));
  return 0;
}

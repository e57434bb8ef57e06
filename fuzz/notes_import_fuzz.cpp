// A highlights exchange text from another machine, as the cloud sync hands it
// to the notes store: what is kept writes back out as the same text again.
#include <cstdlib>

#include "fuzz_home.h"
#include "notes/page_notes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  PageNotes::Import(std::string(fuzzhome::Bytes(data, size)));
  const std::string kept = PageNotes::Export();
  PageNotes::Import(kept);
  if (PageNotes::Export() != kept) std::abort();
  PageNotes::HostURLs();
  PageNotes::DataJS();
  return 0;
}

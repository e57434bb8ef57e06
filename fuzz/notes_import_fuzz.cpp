// A highlights exchange text from another machine, as the cloud sync hands it
// to the notes store: what is kept writes back out as the same text again.
#include <cstdlib>

#include "fuzz_home.h"
#include "notes/page_notes.h"
#include "profile/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  Profile::Current().Notes().Import(std::string(fuzzhome::Bytes(data, size)));
  const std::string kept = Profile::Current().Notes().Export();
  Profile::Current().Notes().Import(kept);
  if (Profile::Current().Notes().Export() != kept) std::abort();
  Profile::Current().Notes().HostURLs();
  Profile::Current().Notes().DataJS();
  return 0;
}

// What a partial download keeps about itself, read back after a restart: its
// attributes or, where the disk takes none, the hidden file beside it. The
// last byte picks the place, the rest is what it holds. An address read
// always is a web address of bounded length, and the file name made from it
// stays in its folder.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "downloads/download_manager.h"
#include "core/text.h"
#include "fuzz_home.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  FuzzedDataProvider in(data, size);
  const int place = in.ConsumeIntegralInRange(0, 2);
  const std::string text = in.ConsumeRemainingBytesAsString();
  const std::filesystem::path partial = fuzzhome::Work() / "film.mkv.rezuvid";
  DownloadManager::ClearMeta(partial);
  fuzzhome::WriteFile(partial, "half");
  if (place == 0) {
    fuzzhome::WriteFile(fuzzhome::Work() / ".film.mkv.rezuvid.attributes", text);
  } else {
    // The address alone, or with the one value that ties an attempt's three together.
    const std::size_t cut = text.find('\n');
    platform::files::SetXattr(partial, "zer.arrvweb.url", text.substr(0, cut));
    if (place == 2) platform::files::SetXattr(partial, "zer.arrvweb.attempt", text);
  }
  std::string address, validator;
  std::int64_t total = 0;
  if (DownloadManager::ReadMeta(partial, address, total, &validator)) {
    if (address.size() > 8192 || !Text::StartsWithNoCase(address, "http")) std::abort();
    // The name a resumed download would take, made safe, stays in its folder.
    const std::string clean = DownloadManager::CleanFileName(DownloadManager::FileNameFromURL(address));
    if (clean.find('/') != std::string::npos || clean.find('\0') != std::string::npos) std::abort();
    const std::filesystem::path file = DownloadManager::UniqueFile(fuzzhome::Work(), clean);
    if (!file.empty() && file.parent_path() != fuzzhome::Work()) std::abort();
  }
  DownloadManager::ClearMeta(partial);
  return 0;
}

// A download's name taken from its address and made safe for the disk: the
// name is never empty, is valid UTF-8 and names no folder; the safe form is
// bounded, never hidden, stays in its folder and is its own safe form.
#include <cstdlib>

#include "core/text.h"
#include "downloads/download_manager.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  const std::string url(fuzzhome::Bytes(data, size));
  const std::string name = DownloadManager::FileNameFromURL(url);
  if (name.empty() || Text::ValidUTF8(name) != name || name.find_first_of("/\\:") != std::string::npos) std::abort();
  const std::string clean = DownloadManager::CleanFileName(name);
  if (Text::ValidUTF8(clean) != clean || clean.find_first_of("/\\:") != std::string::npos) std::abort();
  if (clean.size() > 255 || (!clean.empty() && clean[0] == '.')) std::abort();
  if (DownloadManager::CleanFileName(clean) != clean) std::abort();
  const std::filesystem::path folder = fuzzhome::Work();
  const std::filesystem::path file = DownloadManager::UniqueFile(folder, clean);
  if (!file.empty() && file.parent_path() != folder) std::abort();
  DownloadManager::ExtensionForType(url);
  return 0;
}

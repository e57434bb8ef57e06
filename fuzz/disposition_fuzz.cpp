// A Content-Disposition header of a download: the file name it gives never
// names a folder, and the name made safe for the disk stays in its folder.
#include <cstdlib>

#include "downloads/download_manager.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  const std::string header(fuzzhome::Bytes(data, size));
  const std::string name = DownloadManager::FileNameFromDisposition(header);
  if (name.find_first_of("/\\:") != std::string::npos) std::abort();
  const std::string clean = DownloadManager::CleanFileName(name);
  if (clean.find('/') != std::string::npos || clean.find('\0') != std::string::npos) std::abort();
  const std::filesystem::path folder = fuzzhome::Work();
  const std::filesystem::path file = DownloadManager::UniqueFile(folder, clean);
  if (!file.empty() && file.parent_path() != folder) std::abort();
  return 0;
}

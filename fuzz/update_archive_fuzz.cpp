// The update package checker on outside bytes: whatever it accepts, once
// unpacked, has no link that leads out of its folder (followed as the file
// system follows it, through the other links), and it never reads past its limits.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_home.h"
#include "platform/archive.h"

namespace {

namespace fs = std::filesystem;

// Whether path, with every link followed, is folder or below it.
bool Inside(const fs::path& folder, const fs::path& path) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(path, ec);
  if (ec) return true;  // a loop of links leads nowhere
  const std::string text = real.string(), root = folder.string();
  return text == root || text.rfind(root + "/", 0) == 0;
}

void CheckUnpacked(std::string_view bytes, const platform::archive::Limits& limits) {
  const fs::path folder = fs::canonical(fuzzhome::Work()) / "unpacked";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const int fd = memfd_create("package", MFD_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && lseek(fd, 0, SEEK_SET) == 0 &&
      platform::archive::UnpackFd(fd, folder, limits).ok()) {
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_symlink(ec) && !Inside(folder, it->path())) {
        std::fprintf(stderr, "accepted a link leading out: %s\n", it->path().c_str());
        std::abort();
      }
    }
  }
  close(fd);
  fs::remove_all(folder, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::archive::Limits limits;
  limits.max_entry_bytes = 1 << 20;
  limits.max_total_bytes = 4 << 20;
  limits.max_entries = 1000;
  const std::string_view bytes = fuzzhome::Bytes(data, size);
  if (platform::archive::Inspect(bytes, limits).ok()) CheckUnpacked(bytes, limits);
  return 0;
}

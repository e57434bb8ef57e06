#pragma once
// A small file system of its own (tmpfs) mounted over a folder for the life
// of the object: a disk the test fills and frees, or one mounted read-only.
// Mounting needs the right to (the tests run as root); Mounted() says whether
// it worked. What the folder held before stays hidden beneath it meanwhile.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace testsupport {

struct SmallDiskOptions {
  std::size_t bytes = 1 << 20;
  bool read_only = false;
};

class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& folder, SmallDiskOptions options = {}) : folder_(folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string data = "size=" + std::to_string(options.bytes) + ",mode=700";
    unsigned long flags = MS_NOSUID | MS_NODEV | (options.read_only ? MS_RDONLY : 0);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", flags, data.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }

  // Takes every free byte with a file of its own: the next write that needs
  // room fails with "no space left on the device".
  void Fill() {
    const int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    static const std::string block(65536, 'x');
    for (std::size_t size = block.size(); size > 0; size /= 2)
      while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
      }
    close(fd);
  }
  // Gives the room back.
  void Free() {
    std::error_code error;
    std::filesystem::remove(Filler(), error);
  }

 private:
  std::filesystem::path Filler() const { return folder_ / ".filler"; }

  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace testsupport

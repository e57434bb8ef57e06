/*
 * Reads other programs' files for two callers: CopyTelling, which writes the bytes to a new
 * target, and ReadTelling, which gathers them in memory. Both hand ReadEach a function that takes
 * each piece, and the first failure on either side ends the loop and sets the status.
 */
#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace platform::files {
namespace {

// ENOTDIR, where a parent in the path is a plain file, counts as missing too.
CopyStatus StatusOf(int error) {
  if (error == ENOENT || error == ENOTDIR) return CopyStatus::Missing;
  if (error == EACCES || error == EPERM) return CopyStatus::Refused;
  return CopyStatus::Failed;
}

// Hands the file's bytes to take as they are read; Ok, or why not.
CopyStatus ReadEach(const std::filesystem::path& path, std::uintmax_t max_size, std::string& error,
                    const std::function<bool(std::string_view)>& take) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return StatusOf(errno);
  }
  struct stat st {};
  CopyStatus status = CopyStatus::Ok;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // When fstat fails, st is still all zero, so S_ISDIR is false and errno is the one told.
    error = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : errno);
    status = CopyStatus::Failed;
  }
  char buffer[1 << 16];
  std::uintmax_t total = 0;
  while (status == CopyStatus::Ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      status = StatusOf(errno) == CopyStatus::Refused ? CopyStatus::Refused : CopyStatus::Failed;
      break;
    }
    if (n == 0) break;
    total += static_cast<std::uintmax_t>(n);
    // A file of exactly max_size bytes still passes.
    if (total > max_size) {
      error = std::strerror(EFBIG);
      status = CopyStatus::Failed;
    } else if (!take(std::string_view(buffer, static_cast<std::size_t>(n)))) {
      status = CopyStatus::Failed;
    }
  }
  close(fd);
  return status;
}

}  // namespace

CopyStatus CopyTelling(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
  std::string why;
  // O_EXCL below needs the name free. Removing it also drops a link itself, leaving what it points
  // to alone.
  unlink(to.c_str());
  const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return CopyStatus::Failed;
  }
  CopyStatus status = ReadEach(from, UINTMAX_MAX, why, [&](std::string_view piece) {
    while (!piece.empty()) {
      const ssize_t n = write(fd, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      // A write that takes nothing is told as a full disk; trying again could loop forever.
      if (n <= 0) {
        why = std::strerror(n < 0 ? errno : ENOSPC);
        return false;
      }
      piece.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  });
  // close can report a late write error, but an earlier failure keeps its own reason.
  if (close(fd) != 0 && status == CopyStatus::Ok) {
    why = std::strerror(errno);
    status = CopyStatus::Failed;
  }
  // A partial copy never stays at the target.
  if (status != CopyStatus::Ok) unlink(to.c_str());
  if (error) *error = why;
  return status;
}

TellingRead ReadTelling(const std::filesystem::path& path, std::uintmax_t max_size) {
  TellingRead read;
  read.status = ReadEach(path, max_size, read.error, [&](std::string_view piece) {
    read.data.append(piece);
    return true;
  });
  if (read.status != CopyStatus::Ok) read.data.clear();
  return read;
}

}  // namespace platform::files

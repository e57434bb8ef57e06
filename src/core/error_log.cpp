/*
 * Turns caught errors into text entries and appends them to a file in the data folder. Install
 * hooks Append to the platform's error reports, and Append has FormatEntry build the text before
 * the file is opened.
 */
#include "core/error_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "core/settings.h"
#include "platform/files.h"
#include "platform/loop.h"

namespace ErrorLog {

std::string FormatEntry(const platform::CaughtError& error, double wall_seconds) {
  std::time_t t = static_cast<std::time_t>(wall_seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::string out = stamp;
  out += "  Dorv Web " DORV_VERSION "  ";
  out += error.type;
  out += "  ";
  out += error.message;
  out += '\n';
  for (const auto& frame : error.stack) {
    out += "    ";
    out += frame;
    out += '\n';
  }
  return out;
}

bool Append(const platform::CaughtError& error) {
  try {
    std::filesystem::path path = Settings::DataFolder() / kFileName;
    // Tested before the new entry is added, so the file may pass the limit by one entry; the next
    // call then deletes it.
    if (auto size = platform::files::FileSize(path); size && static_cast<long long>(*size) > kMaxBytes)
      platform::files::Delete(path);
    std::string entry = FormatEntry(error, platform::WallSeconds());
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const char* p = entry.data();
    size_t left = entry.size();
    while (left > 0) {
      ssize_t n = write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      // A write may take only part of the entry, hence the loop; zero counts as failure, or the
      // loop might never end.
      if (n <= 0) {
        close(fd);
        return false;
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
    return close(fd) == 0;
  } catch (...) {
    // Failing to log an error must not throw another out of the error hook.
    return false;
  }
}

void Install() {
  platform::SetErrorHook([](const platform::CaughtError& error) { Append(error); });
}

}  // namespace ErrorLog

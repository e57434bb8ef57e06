#pragma once
// Reading and copying other programs' files, telling a read the system
// refused (EACCES, EPERM) from a missing file and from other failures.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::files {

enum class CopyStatus { Ok, Missing, Refused, Failed };

// Copies a file, replacing the target, which is made with mode 600. error
// (when given) says why it failed, in the system's words.
CopyStatus CopyTelling(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string* error = nullptr);

struct TellingRead {
  CopyStatus status = CopyStatus::Missing;  // Ok, Missing, Refused or Failed
  std::string data;
  std::string error;  // the system's words when not Ok
};

// Reads a whole file of at most max_size bytes (a larger one Failed).
TellingRead ReadTelling(const std::filesystem::path& path, std::uintmax_t max_size);

}  // namespace platform::files

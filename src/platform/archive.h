#pragma once
// Unpacking an archive that came from outside (an update package: zip or
// tar, compressed or not) with libarchive, refusing whatever could reach out
// of the destination folder or plant something unsafe there.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::archive {

struct Limits {
  std::uint64_t max_entry_bytes = 512ull << 20;  // one file, unpacked
  std::uint64_t max_total_bytes = 1ull << 30;    // everything, unpacked
  std::uint64_t max_entries = 20000;
};

enum class Refusal {
  None,
  Unreadable,    // not an archive, or a broken one
  AbsolutePath,  // a name from the root
  ParentStep,    // a name with ".."
  LinkOut,       // a symbolic or hard link that leads outside
  Special,       // a device node, a pipe or a socket
  SetId,         // set-user-id or set-group-id bits
  TooLarge,      // past one of the limits
  WriteFailed,   // the destination refused a write
};

struct Outcome {
  Refusal refusal = Refusal::None;
  std::string entry;  // the name of the entry refused, when there is one
  bool ok() const { return refusal == Refusal::None; }
};

// Reads every entry of an archive held in memory and applies the rules,
// writing nothing.
Outcome Inspect(std::string_view bytes, const Limits& limits = {});

// Unpacks the archive read from fd (from its current offset) into folder,
// which must exist. Stops at the first entry refused; what was written by
// then stays, for the caller to remove with the folder.
Outcome UnpackFd(int fd, const std::filesystem::path& folder, const Limits& limits = {});

}  // namespace platform::archive

#pragma once
// What a sync run finds in the cloud folder before it merges: the folder, its
// sync file read bounded and the conflict copies beside it; or the status
// that ends the run there.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/files.h"
#include "sync/cloud_files.h"

namespace Sync {

struct CloudSide {
  std::filesystem::path file;
  platform::files::ReadResult read;
  std::vector<ConflictCopy> copies;
};

// The run's end (a translated status) with no cloud folder; with a file that
// is there but cannot be read (failure: never merged as empty nor written
// over); and with a file the user's sync tool is still fetching (fetching).
std::variant<CloudSide, std::string> ReadCloudSide(const std::string& name, const char* failure,
                                                   const char* fetching);

}  // namespace Sync

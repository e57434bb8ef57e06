/*
 * Finds the cloud folder, reads the named sync file there and adds its conflict copies, or returns
 * translated text at the first step that fails.
 */
#include "sync/cloud_side.h"

#include <optional>
#include <utility>

#include "core/loc.h"

namespace Sync {

namespace files = platform::files;

std::variant<CloudSide, std::string> ReadCloudSide(const std::string& name, const char* failure,
                                                   const char* fetching) {
  const std::optional<std::filesystem::path> folder = RemoteFolder();
  if (!folder)
    return Loc::T(
        "iCloud Drive est introuvable. Connectez-vous à iCloud et activez iCloud Drive dans les Réglages Système.");
  CloudSide side{*folder / name, ReadSyncFile(*folder / name), {}};
  if (side.read.status == files::ReadStatus::Unreadable) return Loc::T(failure);
  // A read that is not ok, yet neither unreadable nor still downloading, goes on in the result for
  // the caller.
  if (!side.read.ok() && BeingDownloaded(*folder, name)) return Loc::T(fetching);
  side.copies = ReadConflictCopies(*folder, name);
  return side;
}

}  // namespace Sync

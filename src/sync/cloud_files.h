#pragma once
// What every cloud sync does with the cloud folder: finding it, telling a file
// that the user's sync tool is still fetching, reading files bounded, writing
// them whole, and gathering the copies a sync tool keeps when two machines
// wrote one file at once.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files.h"

namespace Sync {

// The product's folder inside the cloud folder.
inline constexpr const char* kCloudFolderName = "Dorv Web";
// No sync file comes near this; a larger one is not read.
inline constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;

// "Dorv Web" in platform::files::CloudFolder(), made when missing; none when
// the cloud folder does not exist or "Dorv Web" cannot be made. Looked up
// anew on every call.
std::optional<std::filesystem::path> RemoteFolder();

// name is missing from folder while a mark that a sync tool is fetching it is
// there (iCloud Drive's ".name.icloud", Nextcloud's and ownCloud's
// "name.nextcloud"/"name.owncloud", Syncthing's temporary files).
bool BeingDownloaded(const std::filesystem::path& folder, const std::string& name);

// Reads a sync file whole, at most kMaxFileSize bytes: a file that exists but
// cannot be read (a folder in its place, too large) is Unreadable, not Missing.
platform::files::ReadResult ReadSyncFile(const std::filesystem::path& path);
// Replaces a sync file whole, so that no reader ever sees it cut short.
bool WriteSyncFile(const std::filesystem::path& path, std::string_view text);

// A copy a sync tool set aside in place of name: same stem, "conflict" in the
// rest of its name, same extension ("favoris.sync-conflict-….txt",
// "favoris (conflicted copy …).txt").
bool IsConflictCopy(const std::string& candidate, const std::string& name);
struct ConflictCopy {
  std::filesystem::path path;
  std::string text;
};
// The conflict copies of name in folder that could be read, by name.
std::vector<ConflictCopy> ReadConflictCopies(const std::filesystem::path& folder, const std::string& name);
// Moves the copies to the trash, once their rows are in the merged file.
void TrashConflictCopies(const std::vector<ConflictCopy>& copies);

// A sync's cloud file as one run finds it. A run ends at once with stop when
// it is not empty, before anything is written: no cloud folder, a cloud file
// that is there but cannot be read (which stands for every other machine's
// list: neither absent nor empty), or one that a sync tool is still fetching.
struct CloudRead {
  std::filesystem::path file;
  platform::files::ReadResult read;
  std::vector<ConflictCopy> copies;
  std::string stop;
  // No cloud file and no copy standing for it: this machine's list goes first.
  bool FirstPush() const { return !read.ok() && copies.empty(); }
};
// name in the product's folder; unreadable and fetching are the sync's own
// statuses for those two cases.
CloudRead OpenCloudFile(const std::string& name, const std::string& unreadable, const std::string& fetching);

// Where a key of a three-way merge first stands on each side (kAbsent when
// not there), and whether the merge has taken it yet.
inline constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
struct KeySides {
  std::size_t local = kAbsent, remote = kAbsent, base = kAbsent;
  bool taken = false;

  // Kept by the merge: on both sides, or on one side and not in the base
  // (added there); a key of the base that one side lost was deleted there.
  bool Kept() const {
    const bool here = local != kAbsent, there = remote != kAbsent;
    return (here && there) || ((here || there) && base == kAbsent);
  }
};
// Every key of the three lists, each list's keys in its row order; the keys
// are held by the lists, which must outlive the table.
std::unordered_map<std::string_view, KeySides> SidesOf(const std::vector<std::string>& local,
                                                       const std::vector<std::string>& remote,
                                                       const std::vector<std::string>& base);

// An address as a sync key takes it: the scheme and the host in lower case,
// the rest exactly as it stands (paths and queries may differ in case alone).
std::string FoldAddress(std::string_view url);

}  // namespace Sync

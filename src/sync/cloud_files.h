#pragma once
// What every cloud sync does with the cloud folder: finding it, telling a file
// that the user's sync tool is still fetching, reading files bounded, writing
// them whole, and gathering the copies a sync tool keeps when two machines
// wrote one file at once.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace Sync {

// The product's folder inside the cloud folder.
inline constexpr const char* kCloudFolderName = "Dorv Web";
// No sync file comes near this; a larger one is not read.
inline constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;
// Nor does any user keep this many favorites, history entries or highlights.
inline constexpr std::size_t kMaxRows = 100000;

// Every writer puts an end line last: "#end", TAB, the number of lines before
// it, TAB, how many rows the users of all machines have deleted from the file
// so far. A file cut anywhere, or emptied, lacks it or counts other lines.
struct Seal {
  bool present = false;
  std::size_t lines = 0;
  std::uint64_t removed = 0;
};
// The end line of text, when its last line is one.
Seal SealOf(std::string_view text);
// text without its end line.
std::string_view Unsealed(std::string_view text);
// text (whole lines) with its end line.
std::string Sealed(std::string_view text, std::uint64_t removed = 0);

// Why one line of a sync file (its LF and a closing CR taken off) is not one
// this program writes; empty when it is.
using LineCheck = std::function<std::string(std::string_view line)>;
// Why text is not a whole sync file as this program writes it; empty when it
// is. Every writer ends each line with LF, so a last line without one was cut
// short; the text must be UTF-8 without NUL, of at most max_lines lines, each
// passing check, but for an end line last, which must count the lines before it.
std::string FileFault(std::string_view text, std::size_t max_lines, const LineCheck& check);
// An address as a sync file carries it: a scheme, ":" and more, with no
// control character (a bookmarklet may hold blanks).
bool IsAddress(std::string_view url);
// The line split at every TAB.
std::vector<std::string_view> Fields(std::string_view line);

// "Dorv Web" in platform::files::CloudFolder(), made when missing; none when
// the cloud folder does not exist or "Dorv Web" cannot be made. Looked up
// anew on every call.
std::optional<std::filesystem::path> RemoteFolder();

// name is missing from folder while a mark that a sync tool is fetching it is
// there (iCloud Drive's ".name.icloud", Nextcloud's and ownCloud's
// "name.nextcloud"/"name.owncloud", Syncthing's temporary files).
bool BeingDownloaded(const std::filesystem::path& folder, const std::string& name);

// Reads a sync file whole, at most kMaxFileSize bytes: a file that exists but
// cannot be read (a folder in its place, too large) is Unreadable, not Missing;
// so is anything but a regular file (not_regular), found without blocking.
platform::files::ReadResult ReadSyncFile(const std::filesystem::path& path);
// Replaces a sync file whole, so that no reader ever sees it cut short.
bool WriteSyncFile(const std::filesystem::path& path, std::string_view text);

// A copy a sync tool set aside in place of name: same stem, "conflict" in the
// rest of its name, same extension ("favoris.sync-conflict-….txt",
// "favoris (conflicted copy …).txt").
bool IsConflictCopy(const std::string& candidate, const std::string& name);
// When a file of the cloud folder came to this machine, and how far the
// clock of the machine that wrote it ran ahead of this one's: sync tools
// carry a file's modification time from its writer, while its status change
// time is this machine's own, of its arrival.
struct Arrival {
  double age = 0;          // seconds since it came, by this machine's clock
  std::int64_t ahead = 0;  // seconds; 0 unless more than kClockSlackSeconds
};
inline constexpr double kClockSlackSeconds = 60;
Arrival ArrivalOf(const std::filesystem::path& path);
// The latest an edit time read by a run at now can stand for: now, or for a
// file of the cloud folder (arrival given) when that file came here; a later
// one is taken back by the lead of the clock that wrote it, and to the limit
// at most. Another machine's clock may run ahead.
struct StampLimit {
  std::int64_t limit = 0;
  std::int64_t ahead = 0;
  std::int64_t operator()(std::int64_t stamp) const {
    return stamp > limit ? std::max<std::int64_t>(std::min(stamp - ahead, limit), 0) : stamp;
  }
};
StampLimit LimitOf(std::int64_t now, const Arrival* arrival = nullptr);

struct ConflictCopy {
  std::filesystem::path path;
  std::string text;
  Arrival arrival;
  std::uint64_t removed = 0;  // the users' deletions its end line counts
};
// The conflict copies of name in folder that could be read and hold what this
// program writes (fault says what else), by name, their end lines taken off;
// the others stay where they are.
// The damaged ones go to damaged, for the error log.
std::vector<ConflictCopy> ReadConflictCopies(
    const std::filesystem::path& folder, const std::string& name,
    const std::function<std::string(std::string_view)>& fault,
    std::vector<std::pair<std::filesystem::path, std::string>>* damaged = nullptr);
// Moves the copies to the trash, once their rows are in the merged file.
void TrashConflictCopies(const std::vector<ConflictCopy>& copies);

// What a run saw of a cloud file: whether it was there, its size, when it
// was last written and a digest of its bytes, so that a run writes over no
// other machine's write made after its read.
struct FileMark {
  bool exists = false;
  std::uintmax_t size = 0;
  double modified = 0;
  std::string digest;
  bool operator==(const FileMark&) const = default;
};
// The file's mark now; bytes, when given, are what was just read of it.
FileMark MarkOf(const std::filesystem::path& path, const std::string* bytes = nullptr);

// A sync's cloud file as one run finds it. A run ends at once with stop when
// it is not empty, before anything is written: no cloud folder, a cloud file
// that is there but cannot be read (which stands for every other machine's
// list: neither absent nor empty), one that is not what this program writes
// (damaged, cut short, too large, no regular file: named in the error log), or
// one that a sync tool is still fetching. Once this machine's base file has an
// end line, a cloud file without one was cut or emptied: damaged too. A file
// of the older shape, before end lines, is read as it stands and rewritten.
struct CloudRead {
  enum class Problem { None, NoFolder, Unreadable, Damaged, Fetching };
  std::filesystem::path file;
  platform::files::ReadResult read;
  std::vector<ConflictCopy> copies;
  Problem problem = Problem::None;
  std::string why;  // what is damaged, for the error log
  std::vector<std::pair<std::filesystem::path, std::string>> damaged_copies;  // likewise
  std::string stop;
  Seal seal;  // the cloud file's end line; read.data holds what comes before it
  FileMark mark;        // of the file as read
  Arrival arrival;      // likewise
  std::string refused;  // the bytes of a damaged file, for a copy set aside
  // No cloud file and no copy standing for it: this machine's list goes first.
  bool FirstPush() const { return !read.ok() && copies.empty(); }
};
// Reads name in folder (none: there is no cloud folder) and its conflict
// copies, and tells what stops the run; sealed: the file must end with an end
// line. Touches nothing but those files, so it may run off the interface
// thread; the copies that writes of name cut short left (a kill, a crash),
// which a sync tool would carry to every machine, are removed first.
CloudRead ReadCloudFile(const std::optional<std::filesystem::path>& folder, const std::string& name,
                        const std::function<std::string(std::string_view)>& fault, bool sealed);
// The status that stops the run for cloud's problem, empty for none: the
// sync's own text for a file being fetched. A damaged or unreadable file is
// named, in the status and in the error log.
std::string StopText(const CloudRead& cloud, const std::string& unreadable, const std::string& fetching);
// Both on the interface thread, for name in the product's folder.
CloudRead OpenCloudFile(const std::string& name, const std::string& unreadable, const std::string& fetching,
                        const std::function<std::string(std::string_view)>& fault, bool sealed);
// The base file's text before its end line (seal gets that line), or none when
// it is missing, unreadable or damaged: the merge is then a union, which
// deletes nothing.
std::optional<std::string> ReadBaseFile(const std::filesystem::path& path,
                                        const std::function<std::string(std::string_view)>& fault, Seal* seal);

// The file beside a base file that keeps the cloud file as last read before
// this machine last wrote it: "favoris-sync.txt" -> "favoris-sync.prior.txt".
std::filesystem::path PriorFileOf(const std::filesystem::path& base_file);
// Where a damaged cloud file replaced at the user's word is kept, in the
// base file's folder: "favoris.txt" -> "favoris.damaged-1767000000.txt".
std::filesystem::path SetAsideFileOf(const std::filesystem::path& base_file, const std::filesystem::path& cloud_file,
                                     std::int64_t now);

// A copy that a cloud write cut short left is this much older than the run that removes it.
inline constexpr double kLeftoverGraceSeconds = 5;

// A run that would delete this many of the rows both sides last agreed on from
// this machine, for no deletion of a user that the cloud file counts, holds
// those deletions back until the user says: more than half of them, and at least 10.
bool HoldsBack(std::size_t deletions, std::size_t agreed);
// The status of a run held back.
std::string HeldBack(std::size_t deletions);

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
  // A key of the base that the merge takes away from the cloud, deleted here.
  bool DeletedHere() const { return base != kAbsent && local == kAbsent && remote != kAbsent; }
  // A key of the base that the merge takes away from this machine, deleted on the cloud side.
  bool DeletedThere() const { return base != kAbsent && local != kAbsent && remote == kAbsent; }
};
// Every key of the three lists, each list's keys in its row order; the keys
// are held by the lists, which must outlive the table.
std::unordered_map<std::string_view, KeySides> SidesOf(const std::vector<std::string>& local,
                                                       const std::vector<std::string>& remote,
                                                       const std::vector<std::string>& base);

// What a merge deletes: keys of the base taken from the cloud (deleted here)
// and from this machine (deleted on the cloud side).
struct Deletions {
  std::size_t here = 0, there = 0;
};
Deletions CountDeleted(const std::unordered_map<std::string_view, KeySides>& sides);

// An address as a sync key takes it: the scheme and the host in lower case,
// the rest exactly as it stands (paths and queries may differ in case alone).
std::string FoldAddress(std::string_view url);

}  // namespace Sync

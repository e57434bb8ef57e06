#pragma once
// Files and folders: the data root, the private temporary folder, whole-file
// read and atomic write, listing, copying, deleting, times and extended attributes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

namespace fs = std::filesystem;

// $XDG_DATA_HOME, else ~/.local/share; read anew on every call.
fs::path DataRoot();
// The user's home folder ($HOME, else the password database).
fs::path HomeFolder();
// Private per-user temporary folder (mode 700), created when missing:
// $XDG_RUNTIME_DIR/rezuvid, else a folder made once per run with mkdtemp.
fs::path TempFolder();
// The folder that the user's own sync tool keeps alike across machines:
// $DORV_CLOUD_DIR when it is an absolute path, else ~/Cloud. Read anew on
// every call; it may not exist (then there is no cloud folder).
fs::path CloudFolder();
// The user's Downloads and Desktop folders (XDG user dirs, else in the home folder).
fs::path DownloadsFolder();
fs::path DesktopFolder();

enum class ReadStatus { Ok, Missing, Unreadable };

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string data;
  std::string error;  // why it was not read, in the system's words
  bool not_regular = false;  // ReadRegularFile found a FIFO, a device or a socket
  bool is_directory = false;  // a folder is in the file's place
  bool ok() const { return status == ReadStatus::Ok; }
};

// Reads a whole file. A file that exists but cannot be read is Unreadable, not Missing;
// so is one of more than max_size bytes, which is not read at all.
ReadResult ReadFile(const fs::path& path, std::uintmax_t max_size = UINTMAX_MAX);
// The same for a file that another program may have put in place: only a
// regular file is read; a FIFO, a device or a socket is Unreadable and
// not_regular, found without waiting for anything at its other end.
ReadResult ReadRegularFile(const fs::path& path, std::uintmax_t max_size);
// The same, handing the bytes to take piece by piece as they are read instead
// of holding them (data stays empty). A failed read may have handed some.
ReadResult ReadFileInPieces(const fs::path& path, std::uintmax_t max_size,
                            const std::function<void(std::string_view)>& take);

// At most the first max_lines lines of a file (each with its LF), read no
// further: what a reader that keeps no more than those needs of a file of any length.
// Both read a regular file only, as ReadRegularFile does.
ReadResult ReadFileLines(const fs::path& path, std::size_t max_lines);
// At most the last max_lines lines of a file, read from its end backwards and
// no further: for a file that appends its newest lines.
ReadResult ReadFileLastLines(const fs::path& path, std::size_t max_lines);

// At most the first n bytes of a file, read alone ("" when it cannot be read).
std::string ReadStart(const fs::path& path, std::size_t n);

struct WriteOptions {
  bool private_mode = false;  // create with mode 600
  // Flush the file and its folder to the disk. A cache that is written again
  // before every use need not wait for the disk: the rename alone keeps it whole.
  bool durable = true;
};

// Writes a whole file atomically: a temporary file of a name of its own in the
// same folder (so that two processes writing at once never share one), written
// and flushed to disk, renamed over the old one, and the folder flushed so that
// the rename itself survives a crash. At every moment path holds the old
// content or the new one, whole. On failure the old file stays whole, the
// temporary file is removed, error (when given) says why and no_space (when
// given) whether it was for want of room on the disk (or of the user's quota).
bool WriteFileAtomic(const fs::path& path, std::string_view data, WriteOptions options = {},
                     std::string* error = nullptr, bool* no_space = nullptr);

// A whole-file rewrite whose content is written piece by piece, perhaps on a
// worker thread, and put in place later: a temporary file of the form
// WriteFileAtomic gives, beside path, that Finish flushes to the disk and
// Commit renames over path (then flushing the folder on a worker thread, as
// Commit runs on the loop). Until Commit, path
// keeps its old content, whole; dropped before it, the temporary file goes.
// While the object lives its temporary file is locked, which tells
// RemoveAbandonedTemporary that a writer is still on it.
class PendingFile {
 public:
  explicit PendingFile(const fs::path& path, WriteOptions options = {});
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  // Whether every step so far went well; error() says why not.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool Write(std::string_view data);
  bool Finish();
  bool Commit();

 private:
  bool Flush();

  fs::path path_, temporary_;
  WriteOptions options_;
  int fd_ = -1;
  std::string buffer_;
  bool committed_ = false;
  std::string error_;
};

namespace testing {
// Runs hook on the worker thread of each flush of a folder after a Commit, before it (nothing: none).
void SetFolderFlushHook(std::function<void()> hook);
}  // namespace testing

// Removes a temporary file of WriteFileAtomic's form that a write cut short
// left behind; one that a PendingFile still holds stays. True when it went.
bool RemoveAbandonedTemporary(const fs::path& temporary);

// An advisory lock held through a file of its own (made when missing, mode
// 600), so that processes that read, merge and write the same data take turns:
// the constructor waits while another process holds it (or, not told to wait,
// gives up at once). Held until destroyed; Held() is false when the lock file
// could not be opened or locked, HeldElsewhere() only when another process holds it.
class FileLock {
 public:
  explicit FileLock(const fs::path& lock_file, bool wait = true);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  bool HeldElsewhere() const { return held_elsewhere_; }

 private:
  int fd_ = -1;
  bool held_elsewhere_ = false;
};

// Whether name is of the form WriteFileAtomic gives its temporary files, and
// (target) the name of the file that one was to replace.
bool IsTemporaryName(std::string_view name, std::string* target = nullptr);
// Removes from folder the temporary files that writes cut short (a crash, a
// kill) left behind: plain files of that form, of the targets of (all when
// empty), last changed before changed_before (seconds since 1970), so that a
// write still on its way in another process keeps its own. The number removed.
int RemoveLeftoverTemporaries(const fs::path& folder, double changed_before,
                              const std::function<bool(const std::string& target)>& of = nullptr);

// Creates path as a new, empty file; false (error saying why) when it exists
// or cannot be made.
bool CreateNewFile(const fs::path& path, std::string* error = nullptr);
// Adds data at the end of a file, made when missing; nothing is read back or
// flushed. False when it cannot be opened or written.
bool AppendToFile(const fs::path& path, std::string_view data);

struct Entry {
  std::string name;
  bool is_directory = false;
  std::uintmax_t size = 0;
};
// The entries of a folder, sorted by name; empty when it cannot be read.
std::vector<Entry> List(const fs::path& folder);

bool Exists(const fs::path& path);
bool IsDirectory(const fs::path& path);
// Whether this process may make and replace files in the folder (its mode, a
// read-only file system); false for a missing folder.
bool CanWriteIn(const fs::path& folder);
// Creates a folder and its parents (mode 700 when private_mode).
bool MakeFolder(const fs::path& folder, bool private_mode = false);
// Copies a file, replacing the target.
bool Copy(const fs::path& from, const fs::path& to);
// Moves a file (rename; copy and delete across file systems).
bool Move(const fs::path& from, const fs::path& to);
// Deletes a file or a whole folder; true when nothing is left at path.
bool Delete(const fs::path& path);
// Moves a file into the user's trash (the desktop's, under DataRoot() for the
// home's file system); false, with the system's words in error, when it cannot.
bool MoveToTrash(const fs::path& path, std::string* error = nullptr);
// Modification time in seconds since 1970.
std::optional<double> ModifiedTime(const fs::path& path);
// Status change time in seconds since 1970: when the file was last written,
// renamed or had its times set here, by this machine's clock; no program can set it.
std::optional<double> StatusChangeTime(const fs::path& path);
std::optional<std::uintmax_t> FileSize(const fs::path& path);

// The "file://" address of an absolute path, every character that needs it
// escaped ("#", "%", "?", spaces, non-ASCII); empty for a relative path.
std::string FileURL(const fs::path& path);
// The local path a "file:" address names (no host, or "localhost"), a query or
// fragment after it left out; empty when it names no local path.
fs::path PathOfFileURL(std::string_view url);

// Extended attributes; name is taken in the "user." namespace ("user." is
// added when missing).
bool SetXattr(const fs::path& path, const std::string& name, std::string_view value);
std::optional<std::string> GetXattr(const fs::path& path, const std::string& name);
bool RemoveXattr(const fs::path& path, const std::string& name);
// Gives the file at existing the name to as well (a hard link), replacing in
// one step what to named, whose "user." attributes the file takes over; false
// where the file system has no hard links.
bool LinkInPlaceOf(const fs::path& existing, const fs::path& to);

// The icon the file manager shows for the file: the picture at icon (GIO's
// "metadata::custom-icon"), or its own again for an empty icon. Written in the
// background; silent where the desktop keeps no file metadata.
void SetCustomIcon(const fs::path& path, const fs::path& icon);

}  // namespace platform::files

/*
 * Does the platform's file work: finds the user's folders, reads under limits, replaces, locks,
 * lists and moves files, and keeps their extended attributes. Most reads run through ReadPieces,
 * which hands the bytes on piece by piece; reading the last lines or the first bytes has its own
 * loop. A replacement is written to a hidden temporary beside its target and renamed over it,
 * either by WriteFileAtomic in one call or by PendingFile through Write, Finish and Commit, in
 * that order. Failures come back as a status, false or an empty value.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <glib.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/crypto.h"
#include "platform/off_loop.h"

namespace platform::files {
namespace {

// An unset variable and an empty one look the same to the callers.
std::string EnvOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Takes a name with or without its namespace: "etag" and "user.etag" both give "user.etag".
std::string XattrName(const std::string& name) {
  return name.rfind("user.", 0) == 0 ? name : "user." + name;
}

// Makes the folder or accepts one already there, but only a real folder of this user: lstat does
// not follow a link, so a link under that name is turned down. A looser mode, such as 0755, is
// tightened to 0700.
bool EnsurePrivateFolder(const fs::path& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  if ((st.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) return false;
  return true;
}

// Looks a special folder up in ~/.config/user-dirs.dirs through GLib, which
// caches it per process; a test changing HOME expects it read anew.
fs::path SpecialFolder(GUserDirectory which, const char* fallback) {
  g_reload_user_special_dirs_cache();
  const char* dir = g_get_user_special_dir(which);
  // A special folder set to the home folder itself counts as not set, so downloads go to Downloads
  // under home rather than straight into it.
  if (dir && *dir && fs::path(dir) != HomeFolder()) return dir;
  return HomeFolder() / fallback;
}

}  // namespace

// HOME comes first, then the user database, then "/", so the path is never empty unless the
// database's own entry is.
fs::path HomeFolder() {
  std::string home = EnvOr("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

fs::path DataRoot() {
  std::string xdg = EnvOr("XDG_DATA_HOME");
  // A relative value is ignored, since its meaning would change with the working directory.
  if (!xdg.empty() && fs::path(xdg).is_absolute()) return xdg;
  return HomeFolder() / ".local" / "share";
}

fs::path CloudFolder() {
  std::string dir = EnvOr("DORV_CLOUD_DIR");
  if (!dir.empty() && fs::path(dir).is_absolute()) return dir;
  return HomeFolder() / "Cloud";
}

// Prefers a folder in the session's runtime directory, and falls back to one under the system's
// temporary folder when that is unset or cannot be made private.
fs::path TempFolder() {
  std::string runtime = EnvOr("XDG_RUNTIME_DIR");
  if (!runtime.empty()) {
    fs::path p = fs::path(runtime) / "rezuvid";
    if (EnsurePrivateFolder(p)) return p;
  }
  // One folder per run; mkdtemp makes it 700 and unguessable.
  static std::string made;
  // Checked on each call: a folder deleted meanwhile is made again under the same name, and a new
  // name is drawn only when that fails.
  if (made.empty() || !EnsurePrivateFolder(made)) {
    std::string tmpl = (fs::temp_directory_path() / "rezuvid-XXXXXX").string();
    // mkdtemp fills in the X's in place, so tmpl holds the real name afterwards.
    if (mkdtemp(tmpl.data())) made = tmpl;
  }
  return made;
}

fs::path DownloadsFolder() { return SpecialFolder(G_USER_DIRECTORY_DOWNLOAD, "Downloads"); }
fs::path DesktopFolder() { return SpecialFolder(G_USER_DIRECTORY_DESKTOP, "Desktop"); }

namespace {

// Reads the file at path, telling its size first (size_known) and then handing
// its bytes to take as they come; the read buffer is wiped afterwards, since
// the file may hold secrets.
// regular_only: a FIFO, a device or a socket in the file's place is refused
// without waiting for a writer at its other end (opened without blocking).
ReadResult ReadPieces(const fs::path& path, std::uintmax_t max_size,
                      const std::function<void(std::uintmax_t)>& size_known,
                      const std::function<bool(std::string_view)>& take, bool regular_only = false) {
  ReadResult r;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | (regular_only ? O_NONBLOCK : 0));
  if (fd < 0) {
    r.status = (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
    r.error = std::strerror(errno);
    return r;
  }
  struct stat st {};
  // If fstat fails, st stays zeroed, S_ISDIR is false and errno gives the reason.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    r.error = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : errno);
    r.is_directory = S_ISDIR(st.st_mode);
    close(fd);
    r.status = ReadStatus::Unreadable;
    return r;
  }
  if (regular_only && !S_ISREG(st.st_mode)) {
    r.error = "not a regular file";
    r.not_regular = true;
    close(fd);
    r.status = ReadStatus::Unreadable;
    return r;
  }
  // A regular file's reads never block; the flag goes back to what it was.
  if (regular_only) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Refuses a file known to be too large before reading it. Some files, such as those in /proc,
  // give size 0 whatever they hold, so the running total below is checked as well.
  if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > max_size) {
    r.error = std::strerror(EFBIG);
    close(fd);
    r.status = ReadStatus::Unreadable;
    return r;
  }
  // Only a hint for the receiver: the file may grow or shrink before it is read.
  size_known(st.st_size > 0 ? static_cast<std::uintmax_t>(st.st_size) : 0);
  char buf[65536];
  std::uintmax_t total = 0;
  r.status = ReadStatus::Ok;
  while (true) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.error = std::strerror(errno);
      r.status = ReadStatus::Unreadable;
      break;
    }
    if (n == 0) break;
    total += static_cast<std::uintmax_t>(n);
    if (total > max_size) {  // it grew while being read
      r.error = std::strerror(EFBIG);
      r.status = ReadStatus::Unreadable;
      break;
    }
    // A receiver that has enough stops the read without a failure: the status stays Ok, which
    // ReadFileLines relies on.
    if (!take(std::string_view(buf, static_cast<size_t>(n)))) break;
  }
  crypto::Wipe(buf, sizeof buf);
  close(fd);
  return r;
}

// Gathers the pieces into one string. Reserving the size told first lets the string fill without
// moving, which would leave unwiped copies in freed memory.
ReadResult ReadWhole(const fs::path& path, std::uintmax_t max_size, bool regular_only) {
  std::string data;
  ReadResult r = ReadPieces(
      path, max_size, [&](std::uintmax_t size) { data.reserve(static_cast<size_t>(size)); },
      [&](std::string_view piece) {
        data.append(piece);
        return true;
      },
      regular_only);
  // The caller gets the whole content or none of it; what a failed read had gathered is wiped.
  if (r.ok()) r.data = std::move(data);
  else crypto::Wipe(data);
  return r;
}

}  // namespace

ReadResult ReadFile(const fs::path& path, std::uintmax_t max_size) { return ReadWhole(path, max_size, false); }

ReadResult ReadRegularFile(const fs::path& path, std::uintmax_t max_size) { return ReadWhole(path, max_size, true); }

// Keeps the first max_lines lines with their line ends: "a\nb\nc" with 2 gives "a\nb\n". Reading
// stops at the piece that completes the last wanted line, so a huge file costs no more than its
// start.
ReadResult ReadFileLines(const fs::path& path, std::size_t max_lines) {
  std::string data;
  std::size_t lines = 0;
  ReadResult r = ReadPieces(
      path, UINTMAX_MAX, [](std::uintmax_t) {},
      [&](std::string_view piece) {
        for (std::size_t at = 0; at < piece.size();) {
          const std::size_t lf = piece.find('\n', at);
          // The line runs on into the next piece; it is counted when its LF arrives there, or kept
          // uncounted if the file ends first.
          if (lf == std::string_view::npos) {
            data.append(piece.substr(at));
            return true;
          }
          data.append(piece.substr(at, lf + 1 - at));
          at = lf + 1;
          if (++lines == max_lines) return false;
        }
        return lines < max_lines;
      },
      true);
  if (r.ok()) r.data = std::move(data);
  return r;
}

// Reads backwards in pieces of up to 64 KiB, so the cost depends on the length of the lines kept
// rather than on the file. With 2, "a\nb\nc\n" gives "b\nc\n": the final LF is passed over, the
// one after b counts 1, the one after a counts 2, and the result starts just behind it.
ReadResult ReadFileLastLines(const fs::path& path, std::size_t max_lines) {
  ReadResult r;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool other = fd >= 0 && !S_ISREG(st.st_mode);
    const int error = fd < 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : other ? EINVAL : errno;
    if (fd >= 0) close(fd);
    r.status = fd < 0 && (error == ENOENT || error == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
    r.error = other && !S_ISDIR(st.st_mode) ? "not a regular file" : std::strerror(error);
    r.not_regular = other && !S_ISDIR(st.st_mode);
    r.is_directory = other && S_ISDIR(st.st_mode);
    return r;
  }
  // Pieces from the end, until the line before the first one kept has ended.
  std::string tail;
  off_t end = st.st_size > 0 ? st.st_size : 0;
  std::size_t line_ends = 0;  // seen in tail, its last character's aside
  std::size_t start = std::string::npos;
  r.status = ReadStatus::Ok;
  while (end > 0 && start == std::string::npos) {
    const std::size_t n = static_cast<std::size_t>(std::min<off_t>(end, 65536));
    std::string piece(n, '\0');
    std::size_t got = 0;
    while (got < n) {
      // Each piece ends where the one read before it began. With 100000 bytes the first covers
      // 34464 to 99999 and the second 0 to 34463.
      const ssize_t k = pread(fd, piece.data() + got, n - got, end - static_cast<off_t>(n) + static_cast<off_t>(got));
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) break;
      got += static_cast<std::size_t>(k);
    }
    // The file shrank or the read failed. The tail would have a hole in it, so no data is
    // returned.
    if (got < n) {
      r.status = ReadStatus::Unreadable;
      r.error = std::strerror(errno ? errno : EIO);
      break;
    }
    end -= static_cast<off_t>(n);
    // Must be asked before the insert: only the first piece read, the file's end, finds tail
    // empty.
    const bool last_piece = tail.empty();
    tail.insert(0, piece);
    // The file's own last LF ends the last line; every other one ends a line before a kept one.
    for (std::size_t i = n; i-- > 0;) {
      if (tail[i] != '\n' || (last_piece && i + 1 == tail.size())) continue;
      if (++line_ends == max_lines) {
        start = i + 1;
        break;
      }
    }
  }
  close(fd);
  // No line end count ever equals 0, so the loop leaves start unset and the empty result is made
  // here.
  if (max_lines == 0) start = tail.size();
  // With start still unset the file has no more lines than asked for, and all of it is returned.
  if (r.ok()) r.data = tail.substr(start == std::string::npos ? 0 : start);
  return r;
}

// Returns up to n bytes from the start. A shorter file gives what it has, a failing read what came
// before it, and a file that cannot be opened "", the same as an empty one.
std::string ReadStart(const fs::path& path, std::size_t n) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string data(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = read(fd, data.data() + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  close(fd);
  data.resize(got);
  return data;
}

// Each view is valid only during its call, as the buffer behind it is reused and then wiped.
// Pieces may have been handed over before a failure, so the status must be checked before what was
// built from them is used.
ReadResult ReadFileInPieces(const fs::path& path, std::uintmax_t max_size,
                            const std::function<void(std::string_view)>& take) {
  return ReadPieces(path, max_size, [](std::uintmax_t) {}, [&](std::string_view piece) {
    take(piece);
    return true;
  });
}

namespace {

// Writes all of data to fd, flushes it to the disk and closes fd (also on a
// failure). "" when all went well, else the step that failed ("write",
// "flush", "close") with errno telling why.
std::string WriteFlushClose(int fd, std::string_view data, bool flush) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may change errno, so the write's own is kept and put back for the caller.
      const int err = errno;
      close(fd);
      errno = err;
      return "write";
    }
    // write may take only part of the data; the loop goes on with the rest.
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (flush && fsync(fd) != 0) {
    const int err = errno;
    close(fd);
    errno = err;
    return "flush";
  }
  if (close(fd) != 0) return "close";
  return "";
}

}  // namespace

// Until the rename the target keeps its old content, and each failure up to there removes the
// temporary.
bool WriteFileAtomic(const fs::path& path, std::string_view data, WriteOptions options, std::string* error,
                     bool* no_space) {
  if (no_space) *no_space = false;
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    // A spent disk quota counts as no space, like a full disk.
    if (no_space) *no_space = err == ENOSPC || err == EDQUOT;
    return false;
  };
  // A bare file name has no parent path and means the current folder. The temporary is made in the
  // target's own folder because rename cannot cross file systems.
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  // For notes.txt this is .notes.txt.XXXXXX, the form IsTemporaryName recognises; change the two
  // together.
  std::string tmpl = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  // O_EXCL under a fresh name: never through a link, never another writer's file.
  int fd = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file in " + folder.string(), errno);
  // mkostemp gives 600; a plain file takes the usual mode through the umask.
  if (!options.private_mode) {
    // The mask can be read only by setting it, so it is put back at once. With 022 the file gets
    // 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  // The content is flushed before the rename; otherwise a crash could leave the new name on a file
  // whose data never reached the disk.
  if (const std::string failed = WriteFlushClose(fd, data, options.durable); !failed.empty()) {
    int err = errno;
    unlink(tmpl.c_str());
    return fail("cannot " + failed + " " + path.string(), err);
  }
  if (rename(tmpl.c_str(), path.c_str()) != 0) {
    int err = errno;
    unlink(tmpl.c_str());
    return fail("cannot replace " + path.string(), err);
  }
  if (!options.durable) return true;
  // The rename is an entry in the folder and lasts through a crash only once the folder is flushed
  // too. A failure from here on returns false although the new file is already in place.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return fail("cannot open " + folder.string(), errno);
  const bool synced = fsync(dir) == 0;
  const int err = errno;
  close(dir);
  if (!synced) return fail("cannot flush " + folder.string(), err);
  return true;
}

namespace {
// Smaller writes are gathered up to 256 KiB, which saves a system call for each.
constexpr std::size_t kPendingBuffer = 256 * 1024;
std::function<void()> folder_flush_hook;  // for the tests
}  // namespace

// Opens the temporary at once. If that fails there is no descriptor, and Write, Finish and Commit
// all return false.
PendingFile::PendingFile(const fs::path& path, WriteOptions options) : path_(path), options_(options) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::string tmpl = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  fd_ = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = "cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno);
    return;
  }
  temporary_ = tmpl;
  // Held until the object goes; a sweep of leftovers leaves a locked file alone.
  flock(fd_, LOCK_EX | LOCK_NB);
  if (!options_.private_mode) {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
  }
  buffer_.reserve(kPendingBuffer);
}

// Without a Commit the temporary is removed, leaving the target untouched. The name goes before
// the descriptor is closed, so the lock covers the file as long as it can be found.
PendingFile::~PendingFile() {
  crypto::Wipe(buffer_);
  if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
  if (fd_ >= 0) close(fd_);
}

bool PendingFile::Flush() {
  const char* p = buffer_.data();
  std::size_t left = buffer_.size();
  while (ok() && left > 0) {
    const ssize_t n = write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = "cannot write " + path_.string() + ": " + std::strerror(errno);
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Wiped after a failure as well. Write counts on an empty buffer here: bytes left in it would be
  // written a second time.
  crypto::Wipe(buffer_);
  return ok();
}

// True means the data was taken, not that it has reached the file; a later call may still report
// the failure.
bool PendingFile::Write(std::string_view data) {
  if (!ok() || fd_ < 0) return false;
  // With 200 KiB waiting and 100 KiB arriving, the 200 are written first and the 100 then wait.
  if (buffer_.size() + data.size() > kPendingBuffer && !Flush()) return false;
  // A piece as large as the buffer goes straight out. Whatever was waiting has been flushed just
  // above, so the order is kept.
  if (data.size() >= kPendingBuffer) {
    buffer_.assign(data);
    return Flush();
  }
  buffer_ += data;
  return true;
}

// Writes out what is still buffered and, for a durable file, waits for the disk. It must follow
// the last Write, because Commit does not flush the buffer.
bool PendingFile::Finish() {
  if (!ok() || fd_ < 0 || !Flush()) return false;
  if (options_.durable && fsync(fd_) != 0) error_ = "cannot flush " + path_.string() + ": " + std::strerror(errno);
  return ok();
}

// Puts the finished file in place; a second call returns false. Only the rename happens here, so
// the call itself does not wait for the disk.
bool PendingFile::Commit() {
  if (!ok() || fd_ < 0 || committed_) return false;
  // A file that lost its name meanwhile cannot replace anything.
  struct stat st {};
  // A link count of 0 means that the temporary's name was deleted while the descriptor kept the
  // file alive.
  if (fstat(fd_, &st) != 0 || st.st_nlink == 0) {
    error_ = "the temporary file of " + path_.string() + " was removed";
    return false;
  }
  if (rename(temporary_.c_str(), path_.c_str()) != 0) {
    error_ = "cannot replace " + path_.string() + ": " + std::strerror(errno);
    return false;
  }
  // Tells the destructor that the temporary's name is no longer its to remove. Closing then lets
  // the lock go.
  committed_ = true;
  close(fd_);
  fd_ = -1;
  if (!options_.durable) return true;
  // In place already: the folder's flush, which may wait for all the disk has
  // queued (seconds on a busy disk), holds up only a worker.
  const fs::path folder = path_.parent_path().empty() ? fs::path(".") : path_.parent_path();
  // The worker gets copies of the folder and the hook, so it does not depend on this object, which
  // may be gone by then. Its failures are not reported.
  RunOffLoop(
      [folder, hook = folder_flush_hook] {
        if (hook) hook();
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return;  // only the flush of the rename is missing
        fsync(dir);
        close(dir);
      },
      [] {});
  return true;
}

namespace testing {
void SetFolderFlushHook(std::function<void()> hook) { folder_flush_hook = std::move(hook); }
}  // namespace testing

// True when the file is gone afterwards, including when it was missing already. A link is not
// followed.
bool RemoveAbandonedTemporary(const fs::path& temporary) {
  const int fd = open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  struct stat st {};
  bool removed = false;
  // Getting the lock without waiting shows that no PendingFile still holds the file; one in use
  // stays.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
    removed = unlink(temporary.c_str()) == 0;
  close(fd);
  return removed;
}

bool IsTemporaryName(std::string_view name, std::string* target) {
  // "." + the file's name + "." + the six characters mkostemp chose.
  constexpr std::size_t kRandom = 6;
  // The shortest match has nine characters: ".a.Ab12cd" has its second dot at index 2 and gives
  // the target "a".
  if (name.size() < kRandom + 3 || name[0] != '.' || name[name.size() - kRandom - 1] != '.') return false;
  for (char c : name.substr(name.size() - kRandom))
    if (!g_ascii_isalnum(c)) return false;
  if (target) *target = std::string(name.substr(1, name.size() - kRandom - 2));
  return true;
}

// Counts the temporaries it removed. changed_before is in seconds since 1970, and files changed at
// that time or later stay, as they may still be in use.
int RemoveLeftoverTemporaries(const fs::path& folder, double changed_before,
                              const std::function<bool(const std::string& target)>& of) {
  int removed = 0;
  for (const Entry& entry : List(folder)) {
    std::string target;
    // Without a filter in of, the temporaries of every target qualify.
    if (entry.is_directory || !IsTemporaryName(entry.name, &target) || (of && !of(target))) continue;
    const fs::path path = folder / entry.name;
    struct stat st {};
    // lstat looks at the entry itself, so a link with a matching name is left alone.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const double changed = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
    if (changed < changed_before && unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

// Takes an exclusive lock for the object's lifetime, waiting for it only when asked. The lock file
// is never deleted here: a process that then made a new one could hold a lock on it beside the old
// holder.
FileLock::FileLock(const fs::path& lock_file, bool wait) {
  fd_ = open(lock_file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  while (flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Set only when another holder has the lock; a lock file that cannot be opened leaves it
    // untouched.
    held_elsewhere_ = errno == EWOULDBLOCK;
    close(fd_);
    fd_ = -1;
    return;
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor lets the lock go
}

// O_EXCL makes the test and the creation one step: of two callers racing for a name, one gets it
// and the other fails.
bool CreateNewFile(const fs::path& path, std::string* error) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (error) *error = "cannot create " + path.filename().string() + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  return true;
}

bool AppendToFile(const fs::path& path, std::string_view data) {
  // With O_APPEND each write goes to the current end, even when another process has appended
  // meanwhile.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const char* p = data.data();
  size_t left = data.size();
  bool ok = true;
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure, which keeps the loop from spinning. What was written
    // before it stays in the file.
    ok = n > 0;
    if (ok) {
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  // close comes first in the condition so that it runs after a failed write too.
  return close(fd) == 0 && ok;
}

// Sorted by the names' bytes, so "B" comes before "a". A folder that cannot be read gives an empty
// list, and an error on the way ends it with the entries found so far.
std::vector<Entry> List(const fs::path& folder) {
  std::vector<Entry> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    Entry e;
    e.name = it->path().filename().string();
    // A separate error code keeps one bad entry, such as a link to nothing, from ending the
    // listing; that entry gets size 0.
    std::error_code ec2;
    e.is_directory = it->is_directory(ec2);
    if (!e.is_directory) {
      auto size = it->file_size(ec2);
      e.size = ec2 ? 0 : size;
    }
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

// Looks at the name itself without following a link, so a link to nothing exists. Delete relies on
// this to tell whether the name is gone.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool CanWriteIn(const fs::path& folder) {
  // The effective ids: those the writes themselves are checked against.
  return IsDirectory(folder) && faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool MakeFolder(const fs::path& folder, bool private_mode) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The outcome decides, not the error above: a folder that was there already is a success.
  if (!fs::is_directory(folder, ec)) return false;
  // Only the last folder gets 0700, also when it existed before; parents made on the way keep the
  // usual mode.
  if (private_mode) return chmod(folder.c_str(), 0700) == 0;
  return true;
}

bool Copy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

// A rename does it within one file system; across two, the file is copied and then deleted.
// copy_file refuses folders, so those move only by rename. False can also mean that the copy was
// made but the source could not be removed.
bool Move(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return false;
  if (!Copy(from, to)) return false;
  return Delete(from);
}

// Removes a folder with all it contains. Judged by what is left, so a path that never existed
// counts as deleted.
bool Delete(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  return !Exists(path);
}

// error is written only on a failure.
bool MoveToTrash(const fs::path& path, std::string* error) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* failure = nullptr;
  const bool moved = g_file_trash(file, nullptr, &failure);
  g_object_unref(file);
  if (!moved) {
    if (error) *error = failure ? failure->message : "";
    if (failure) g_error_free(failure);
  }
  return moved;
}

// Seconds since 1970 with a fraction. A double holds present times to about a quarter of a
// microsecond, so nanoseconds do not survive exactly.
std::optional<double> ModifiedTime(const fs::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
}

// Unlike the modification time, this also moves when the mode, the links or the attributes change,
// and programs cannot set it back.
std::optional<double> StatusChangeTime(const fs::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<double>(st.st_ctim.tv_sec) + static_cast<double>(st.st_ctim.tv_nsec) / 1e9;
}

std::optional<std::uintmax_t> FileSize(const fs::path& path) {
  struct stat st {};
  // A folder has no size here: what stat gives for it is not that of its contents.
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return static_cast<std::uintmax_t>(st.st_size);
}

std::string FileURL(const fs::path& path) {
  if (!path.is_absolute()) return {};
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) return {};
  std::string out(uri);
  g_free(uri);
  return out;
}

fs::path PathOfFileURL(std::string_view url) {
  const std::string address(url.substr(0, url.find_first_of("?#")));
  // The C call below would stop at a NUL and convert only the part before it.
  if (address.find('\0') != std::string::npos) return {};
  gchar* host = nullptr;
  gchar* name = g_filename_from_uri(address.c_str(), &host, nullptr);
  // A URL may name a host; only none or localhost, in any case, means this machine.
  const bool local = !host || g_ascii_strcasecmp(host, "localhost") == 0;
  fs::path out = name && local ? fs::path(name) : fs::path();
  g_free(host);
  g_free(name);
  return out.is_absolute() ? out : fs::path();
}

bool SetXattr(const fs::path& path, const std::string& name, std::string_view value) {
  return setxattr(path.c_str(), XattrName(name).c_str(), value.data(), value.size(), 0) == 0;
}

std::optional<std::string> GetXattr(const fs::path& path, const std::string& name) {
  std::string key = XattrName(name);
  // The first call only asks for the size. If the value grows before the second, that one fails
  // and nothing is returned; if it shrinks, the string is cut to fit.
  ssize_t size = getxattr(path.c_str(), key.c_str(), nullptr, 0);
  if (size < 0) return std::nullopt;
  std::string value(static_cast<size_t>(size), '\0');
  size = getxattr(path.c_str(), key.c_str(), value.data(), value.size());
  if (size < 0) return std::nullopt;
  value.resize(static_cast<size_t>(size));
  return value;
}

bool RemoveXattr(const fs::path& path, const std::string& name) {
  return removexattr(path.c_str(), XattrName(name).c_str()) == 0;
}

// Makes to a second name of existing's file, so both share content and attributes. link cannot
// replace a name, so the link is made under a spare one and renamed over the target, which is
// never missing in between. Both must be on one file system.
bool LinkInPlaceOf(const fs::path& existing, const fs::path& to) {
  fs::path spare = to;
  spare += ".link";
  ::unlink(spare.c_str());
  if (::link(existing.c_str(), spare.c_str()) != 0) return false;
  // The attributes of the file being replaced (a download's address and
  // validator) stay with the name.
  ssize_t size = ::listxattr(to.c_str(), nullptr, 0);
  if (size > 0) {
    std::string names(static_cast<std::size_t>(size), '\0');
    size = ::listxattr(to.c_str(), names.data(), names.size());
    // The list is names one after another, each ended by a NUL: "user.a\0user.b\0" is visited at 0
    // and then at 7.
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size); at += std::strlen(names.c_str() + at) + 1) {
      const char* name = names.c_str() + at;
      // Other namespaces belong to the system and are not carried over.
      if (std::strncmp(name, "user.", 5) != 0) continue;
      ssize_t length = ::getxattr(to.c_str(), name, nullptr, 0);
      // An attribute that cannot be read is passed over; it does not stop the replacement.
      if (length < 0) continue;
      std::string value(static_cast<std::size_t>(length), '\0');
      length = ::getxattr(to.c_str(), name, value.data(), value.size());
      if (length >= 0) ::setxattr(spare.c_str(), name, value.data(), static_cast<std::size_t>(length), 0);
    }
  }
  if (::rename(spare.c_str(), to.c_str()) != 0) {
    ::unlink(spare.c_str());
    return false;
  }
  return true;
}

// Sets the icon in GIO's metadata for the path. It runs in the background and reports no failure.
void SetCustomIcon(const fs::path& path, const fs::path& icon) {
  if (path.empty()) return;
  GFile* file = g_file_new_for_path(path.c_str());
  GFileInfo* info = g_file_info_new();
  if (icon.empty()) {
    // The invalid type with no value is how GIO is told to remove an attribute.
    g_file_info_set_attribute(info, "metadata::custom-icon", G_FILE_ATTRIBUTE_TYPE_INVALID, nullptr);
  } else {
    const std::string url = FileURL(icon);
    g_file_info_set_attribute_string(info, "metadata::custom-icon", url.c_str());
  }
  g_file_set_attributes_async(
      file, info, G_FILE_QUERY_INFO_NONE, G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        GFileInfo* done = nullptr;
        g_file_set_attributes_finish(G_FILE(source), result, &done, nullptr);
        if (done) g_object_unref(done);
      },
      nullptr);
  // The running operation keeps its own references, so both can be let go here.
  g_object_unref(info);
  g_object_unref(file);
}

}  // namespace platform::files

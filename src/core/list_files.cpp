#include "core/list_files.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "core/data_folder.h"
#include "core/loc.h"
#include "core/store_hooks.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/guard.h"
#include "platform/loop.h"
#include "platform/off_loop.h"
#include "platform/text_utf8.h"

namespace Settings {
namespace {

namespace files = platform::files;

// Files that existed but could not be put aside when read: refused a write until they are.
std::set<std::string> mUnreadable;

// How many copies set aside of one file are kept: the newest, none replaced by a later one.
constexpr std::size_t kAsideKept = 5;

// The rows of a file that could not be read in this run, for the user's one message.
struct Damage {
  std::size_t rows = 0;
  bool whole = false;   // no row could be read: its defaults are used
  std::string aside;    // where the original is kept; "" when it could not be put aside
  bool told = false;    // once per run: a file read again tells nothing more
};
std::map<std::string, Damage> mDamaged;   // by file name, for this run
std::vector<std::string> mToTell;         // damaged since the last message, in order
std::vector<std::string> mInMessage;      // named by the message on the screen, in order, until it is closed
platform::TimerId mTellDamagedTimer = 0;

// A line our writers could have made: no NUL, valid UTF-8.
bool IsRow(std::string_view line) {
  return line.find('\0') == std::string_view::npos && platform::text::InvalidUTF8Bytes(line) == 0;
}

// The lines of data that read as rows, in order; bad counts the others (empty
// lines are neither). Nothing when some fail and none reads.
std::optional<std::string> GoodLines(std::string_view data, std::size_t& bad) {
  std::string kept;
  std::size_t good = 0;
  bad = 0;
  for (std::size_t start = 0; start < data.size();) {
    const std::size_t lf = data.find('\n', start);
    const std::size_t end = lf == std::string_view::npos ? data.size() : lf + 1;
    const std::string_view line = data.substr(start, end - start);
    start = end;
    const std::string_view bare = line.substr(0, line.size() - (line.back() == '\n' ? 1 : 0));
    if (bare.empty() || bare == "\r") {
      kept.append(line);
    } else if (IsRow(bare)) {
      kept.append(line);
      ++good;
    } else {
      ++bad;
    }
  }
  if (bad > 0 && good == 0) return std::nullopt;
  return kept;
}

// A free name beside the file for a copy set aside: name + ".illisible", then
// ".illisible.2" and on; only the newest kAsideKept copies stay.
files::fs::path AsideName(const files::fs::path& path) {
  const std::string base = path.filename().string() + ".illisible";
  std::vector<std::pair<int, std::string>> copies;  // by number
  for (const files::Entry& entry : files::List(path.parent_path())) {
    if (entry.name == base) {
      copies.emplace_back(1, entry.name);
    } else if (entry.name.size() > base.size() + 1 && entry.name.compare(0, base.size() + 1, base + ".") == 0) {
      int n = 0;
      const std::string digits = entry.name.substr(base.size() + 1);
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      if (ec == std::errc() && end == digits.data() + digits.size() && n > 1) copies.emplace_back(n, entry.name);
    }
  }
  std::sort(copies.begin(), copies.end());
  const int next = copies.empty() ? 1 : copies.back().first + 1;
  // The oldest beyond the few kept go: this one makes the newest.
  for (std::size_t i = 0; i + kAsideKept < copies.size() + 1; ++i) files::Delete(path.parent_path() / copies[i].second);
  return path.parent_path() / (next == 1 ? base : base + "." + std::to_string(next));
}

// Puts the file aside under a name of its own; its path ("" when it failed).
// A damaged text is copied (its readable rows stay in place for the store);
// anything else is moved away, so that the next write finds the name free.
std::string SetAside(const std::string& fileName, bool copy) {
  const files::fs::path path = DataFolder() / fileName;
  if (!files::Exists(path) && !files::IsDirectory(path)) return "";
  const files::fs::path aside = AsideName(path);
  const bool done = copy ? files::Copy(path, aside) : files::Move(path, aside);
  if (!done) return "";
  return aside.filename().string();
}

// The words for one damaged file: a message of its own, or a line of one naming several.
std::string DamageText(const std::string& fileName, const Damage& damage, bool alone) {
  if (damage.whole && damage.aside.empty())
    return Loc::F(alone ? "Le fichier « {1} » est illisible : ses valeurs par défaut sont utilisées."
                        : "« {1} » : illisible, ses valeurs par défaut sont utilisées.",
                  fileName);
  if (damage.whole)
    return Loc::F(alone ? "Le fichier « {1} » est illisible : ses valeurs par défaut sont utilisées. L'original est "
                          "gardé sous « {2} »."
                        : "« {1} » : illisible, ses valeurs par défaut sont utilisées ; l'original est gardé sous "
                          "« {2} ».",
                  fileName, damage.aside);
  return Loc::F(alone ? "Le fichier « {1} » est endommagé : lignes illisibles laissées de côté : {2}. Les autres sont "
                        "gardées, et l'original sous « {3} »."
                      : "« {1} » : lignes illisibles laissées de côté : {2} ; l'original est gardé sous « {3} ».",
                fileName, std::to_string(damage.rows), damage.aside);
}

std::string DamagedFilesText(const std::vector<std::string>& fileNames) {
  if (fileNames.size() == 1) return DamageText(fileNames.front(), mDamaged[fileNames.front()], true);
  std::string text = Loc::T("Plusieurs fichiers de données sont endommagés ; leurs lignes lisibles sont gardées :");
  for (const std::string& fileName : fileNames) text += "\n" + DamageText(fileName, mDamaged[fileName], false);
  return text;
}

// After the current event (the reading of a store): the message for the files
// damaged since the last one. While that one is still on the screen, the
// files found since join it: the hook shows the whole text in its place, so
// that a start with several damaged files tells of them in one message.
void TellDamaged() {
  mTellDamagedTimer = 0;
  const std::vector<std::string> found = std::exchange(mToTell, {});
  for (const std::string& fileName : found) {
    mDamaged[fileName].told = true;
    if (std::find(mInMessage.begin(), mInMessage.end(), fileName) == mInMessage.end())
      mInMessage.push_back(fileName);
  }
  if (!found.empty()) TellFilesDamaged(DamagedFilesText(mInMessage));
}

void ToTell(const std::string& fileName) {
  if (std::find(mToTell.begin(), mToTell.end(), fileName) == mToTell.end()) mToTell.push_back(fileName);
  if (mTellDamagedTimer == 0) mTellDamagedTimer = platform::CallLater(0, TellDamaged);
}

// A file that could not be read is put aside before it is replaced; false when that failed.
bool PutAsideUnreadable(const std::string& fileName) {
  if (!mUnreadable.count(fileName)) return true;
  const files::fs::path path = DataFolder() / fileName;
  if ((files::Exists(path) || files::IsDirectory(path)) && SetAside(fileName, false).empty()) {
    platform::ReportError({"WriteRefused", "cannot put aside the unreadable " + fileName, "Settings"});
    return false;
  }
  mUnreadable.erase(fileName);
  return true;
}

// How often saves that failed are tried again.
constexpr int kRetryMs = 10000;
// While saves keep failing, the user hears of it again after this long.
constexpr int kTellAgainMs = 60000;

// A save that failed: the text the file should hold, kept until it is written.
struct KeptSave {
  std::string text;
  bool off_loop = false;  // written by the worker when tried again
  bool no_space = false;  // the last try failed for want of room
};

// Loop thread only.
struct KeptSaves {
  std::map<std::string, KeptSave> files;  // by file name
  std::set<std::string> told;             // the user heard of them; until written
  std::vector<std::string> to_tell;       // failed since the last telling, in order
  std::int64_t told_at_us = 0;            // when the last message went, by MonotonicMicros
  platform::TimerId tell_timer = 0;
  platform::TimerId retry_timer = 0;
};

KeptSaves& Kept() {
  static KeptSaves kept;
  return kept;
}

// One try of a write, by the worker or the loop.
struct WriteResult {
  std::string fileName;
  bool ok = true;
  bool superseded = false;  // failed, but a newer text already waits
  std::string text;         // of a failed write, to keep
  std::string error;
  bool no_space = false;
};

// The writes handed to the worker: the newest text of each path, shared with it under the lock.
struct OffLoopWrites {
  struct Waiting {
    std::string fileName;
    std::string text;
  };
  std::mutex lock;
  std::condition_variable ended;
  std::map<std::string, Waiting> waiting;  // by path
  std::string writing;                     // the path the worker writes now
  bool running = false;
  std::vector<WriteResult> results;  // not yet taken by the loop
  bool failed = false;               // since the last flush
  bool held = false;                 // by a test
};

// Never destroyed: a write may still be on the worker while the process exits.
OffLoopWrites& Writes() {
  static OffLoopWrites* writes = new OffLoopWrites;
  return *writes;
}

// On the worker: writes until nothing waits.
void WriteWaiting() {
  OffLoopWrites& w = Writes();
  std::unique_lock<std::mutex> hold(w.lock);
  while (!w.waiting.empty()) {
    w.ended.wait(hold, [&w] { return !w.held; });
    auto next = w.waiting.extract(w.waiting.begin());
    w.writing = next.key();
    hold.unlock();
    WriteResult result{.fileName = next.mapped().fileName};
    // Private mode: the worker must not touch the process's umask under the interface thread's feet.
    result.ok = files::WriteFileAtomic(next.key(), next.mapped().text, {.private_mode = true}, &result.error,
                                       &result.no_space);
    hold.lock();
    w.writing.clear();
    if (!result.ok) {
      w.failed = true;
      // A newer text already waits: that one is kept should it fail too.
      result.superseded = w.waiting.count(next.key()) > 0;
      result.text = std::move(next.mapped().text);
    }
    w.results.push_back(std::move(result));
    w.ended.notify_all();
  }
  w.running = false;
  w.ended.notify_all();
}

// Until the worker has written everything handed to it.
void WaitForWrites() {
  OffLoopWrites& w = Writes();
  std::unique_lock<std::mutex> hold(w.lock);
  w.ended.wait(hold, [&w] { return !w.running; });
}

// The newest text handed to the worker for that file and not yet written,
// once it is not writing that file: the writes of other files (a large one
// after each change) are never waited for.
std::optional<std::string> WaitingText(const std::string& fileName) {
  const std::string path = (DataFolder() / fileName).string();
  OffLoopWrites& w = Writes();
  std::unique_lock<std::mutex> hold(w.lock);
  w.ended.wait(hold, [&] { return w.writing != path; });
  const auto found = w.waiting.find(path);
  if (found == w.waiting.end()) return std::nullopt;
  return found->second.text;
}

// The message naming the files that could not be written.
std::string UnsavedText(const std::vector<std::string>& names, bool no_space) {
  if (names.size() == 1)
    return Loc::F(no_space ? "Espace disque insuffisant : « {1} » n'a pas pu être enregistré."
                           : "Le fichier « {1} » n'a pas pu être enregistré.",
                  names.front());
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return Loc::F(no_space ? "Espace disque insuffisant : ces fichiers n'ont pas pu être enregistrés : {1}."
                         : "Ces fichiers n'ont pas pu être enregistrés : {1}.",
                list);
}

std::string UnsavedText(const std::vector<std::string>& names) {
  bool no_space = true;
  for (const std::string& name : names) no_space = no_space && Kept().files[name].no_space;
  return UnsavedText(names, no_space);
}

bool ToldWaits() {
  KeptSaves& kept = Kept();
  return std::any_of(kept.told.begin(), kept.told.end(),
                     [&kept](const std::string& name) { return kept.files.count(name) > 0; });
}

// Whether saves that still fail have gone untold long enough to be told again.
bool DueToTellAgain() {
  return ToldWaits() && platform::MonotonicMicros() - Kept().told_at_us >= std::int64_t(kTellAgainMs) * 1000;
}

// Tells the user of the files that failed since the last telling and still
// wait: a full disk makes one message, not one per store that saves after it.
// While they keep failing, a failure a while after the last message tells of
// every file still waiting again (the quit names them all), so that a message
// closed by mistake does not leave the user thinking them saved.
void TakeWriteResults();

void TellFailed() {
  KeptSaves& kept = Kept();
  kept.tell_timer = 0;
  if (DueToTellAgain()) {
    // Told again of every file that waits: those on the worker's try too.
    WaitForWrites();
    TakeWriteResults();
    if (kept.tell_timer) platform::CancelTimer(std::exchange(kept.tell_timer, 0));
  }
  const bool told_already = ToldWaits(), again = DueToTellAgain();
  std::vector<std::string> names;
  for (const std::string& name : std::exchange(kept.to_tell, {}))
    if (kept.files.count(name) && kept.told.insert(name).second) names.push_back(name);
  if (again) {
    names.clear();
    for (const auto& [name, save] : kept.files) {
      kept.told.insert(name);
      names.push_back(name);
    }
  } else if (names.empty() || told_already) {
    return;
  }
  // Marked told before the message, which may wait for the user while more saves fail.
  kept.told_at_us = platform::MonotonicMicros();
  TellSaveFailed(UnsavedText(names));
  kept.told_at_us = platform::MonotonicMicros();
}

void RetryKept();

void ArmRetry() {
  KeptSaves& kept = Kept();
  if (kept.retry_timer == 0 && !kept.files.empty()) kept.retry_timer = platform::CallLater(kRetryMs, RetryKept);
}

// The file could not be written: its text waits for the next try, and the
// user hears of it once the failures of this moment are all in.
void Keep(const std::string& fileName, std::string text, bool off_loop, bool no_space, const std::string& error) {
  KeptSaves& kept = Kept();
  // Reported once: the tries that follow would fill the log with the same line.
  if (!kept.files.count(fileName) && !kept.told.count(fileName))
    platform::ReportError({"WriteFailed", error, "Settings"});
  kept.files[fileName] = {std::move(text), off_loop, no_space};
  if (!kept.told.count(fileName) &&
      std::find(kept.to_tell.begin(), kept.to_tell.end(), fileName) == kept.to_tell.end())
    kept.to_tell.push_back(fileName);
  // After the current event: the failures of one moment make one message, and
  // no dialog opens in the middle of the store that saves.
  if ((!kept.to_tell.empty() || DueToTellAgain()) && kept.tell_timer == 0)
    kept.tell_timer = platform::CallLater(0, TellFailed);
  ArmRetry();
}

void Written(const std::string& fileName) {
  KeptSaves& kept = Kept();
  kept.files.erase(fileName);
  kept.told.erase(fileName);
  std::erase(kept.to_tell, fileName);
}

// On the loop: what the worker has written or failed to write since the last look.
void TakeWriteResults() {
  std::vector<WriteResult> results;
  {
    std::lock_guard<std::mutex> hold(Writes().lock);
    results.swap(Writes().results);
  }
  for (WriteResult& result : results) {
    if (result.ok)
      Written(result.fileName);
    else if (!result.superseded)
      Keep(result.fileName, std::move(result.text), true, result.no_space, result.error);
  }
}

// The text of a file read, or nothing with why when no row of it can be read; touches nothing of the loop's.
DataFileRead CheckedRead(const std::string& fileName, const files::ReadResult& r) {
  DataFileRead read{.fileName = fileName};
  read.not_regular = r.not_regular || r.is_directory;
  if (read.not_regular) read.problem = fileName + " is not a regular file; its defaults are used";
  else if (r.status == files::ReadStatus::Unreadable) read.problem = "cannot read " + fileName + "; its defaults are used";
  if (!r.ok()) return read;
  read.text = GoodLines(r.data, read.bad_rows);
  if (!read.text) read.problem = fileName + " is not text; its defaults are used";
  return read;
}

// The text of a file read, or nothing, the file noted when it cannot be read as text.
std::optional<std::string> TextRead(const std::string& fileName, const files::ReadResult& r) {
  DataFileRead read = CheckedRead(fileName, r);
  NoteDataFileRead(read);
  return std::move(read.text);
}

// What a file holds for its readers: the text of a save on its way or of one that failed and
// waits, else the disk's; its first maxLines lines, or its last ones from_end.
std::optional<std::string> KeptText(const std::string& fileName, std::size_t maxLines, bool from_end = false) {
  // A save still on its way is what the file holds.
  const std::optional<std::string> waiting = WaitingText(fileName);
  TakeWriteResults();
  const auto kept = Kept().files.find(fileName);
  if (!waiting && kept == Kept().files.end()) return std::nullopt;
  std::string_view text = waiting ? *waiting : kept->second.text;
  if (!from_end) {
    for (std::size_t at = 0, lines = 0; at < text.size(); ++at)
      if (text[at] == '\n' && ++lines == maxLines) text = text.substr(0, at + 1);
  } else if (maxLines != std::string::npos) {
    // The line end of the last line does not start one more.
    std::size_t lines = 0;
    for (std::size_t at = text.size(); at > 0; --at)
      if (text[at - 1] == '\n' && at != text.size() && ++lines == maxLines) {
        text = text.substr(at);
        break;
      }
  }
  return Text::ValidUTF8(text);
}

// Writes on the loop; a failure keeps the text.
bool WriteNow(const std::string& fileName, std::string_view text, bool off_loop) {
  std::string error;
  bool no_space = false;
  if (!files::WriteFileAtomic(DataFolder() / fileName, text, {.private_mode = off_loop}, &error, &no_space)) {
    Keep(fileName, std::string(text), off_loop, no_space, error);
    return false;
  }
  Written(fileName);
  return true;
}

// Every save that failed, tried again; each one that fails again waits for the next round.
void RetryKept() {
  KeptSaves& kept = Kept();
  kept.retry_timer = 0;
  WaitForWrites();
  TakeWriteResults();
  const std::map<std::string, KeptSave> files = kept.files;
  for (const auto& [fileName, save] : files) {
    if (save.off_loop)
      WriteDataFileOffLoop(fileName, save.text);
    else
      WriteNow(fileName, save.text, false);
  }
  ArmRetry();
}

}  // namespace

std::optional<std::string> ReadDataFile(const std::string& fileName) {
  if (std::optional<std::string> kept = KeptText(fileName, std::string::npos)) return kept;
  return TextRead(fileName, files::ReadRegularFile(DataFolder() / fileName, UINTMAX_MAX));
}

DataFileRead BeginDataFileRead(const std::string& fileName) {
  DataFileRead read{.fileName = fileName, .path = (DataFolder() / fileName).string()};
  read.text = KeptText(fileName, std::string::npos);
  read.taken = read.text.has_value();
  return read;
}

void ReadDataFileOnWorker(DataFileRead& read) {
  if (read.taken) return;
  DataFileRead done = CheckedRead(read.fileName, files::ReadRegularFile(read.path, UINTMAX_MAX));
  read.text = std::move(done.text);
  read.problem = std::move(done.problem);
  read.bad_rows = done.bad_rows;
  read.not_regular = done.not_regular;
}

void NoteDataFileRead(const DataFileRead& read) {
  if (!read.problem.empty()) {
    // Moved away now, so that nothing in its place (a pipe, a folder) is opened again in this run.
    Damage& damage = mDamaged[read.fileName];
    if (damage.told) damage = Damage();  // another file put in its place since
    damage.whole = true;
    damage.aside = SetAside(read.fileName, false);
    if (damage.aside.empty()) mUnreadable.insert(read.fileName);
    platform::ReportError({"UnreadableFile",
                           read.problem + (damage.aside.empty() ? "" : "; it is kept as " + damage.aside),
                           "Settings"});
    ToTell(read.fileName);
    return;
  }
  if (read.bad_rows > 0) NoteBadRows(read.fileName, read.bad_rows);
}

void DamagedFilesMessageClosed() { mInMessage.clear(); }

void NoteBadRows(const std::string& fileName, std::size_t rows) {
  if (rows == 0) return;
  Damage& damage = mDamaged[fileName];
  if (damage.told) return;  // the same file read again
  // Copied once per run, before any save of the rows kept replaces it.
  if (damage.rows == 0 && !damage.whole) damage.aside = SetAside(fileName, true);
  damage.rows += rows;
  platform::ReportError({"DamagedFile",
                         fileName + ": " + std::to_string(damage.rows) + " rows could not be read" +
                             (damage.aside.empty() ? "" : "; the original is kept as " + damage.aside),
                         "Settings"});
  ToTell(fileName);
}

std::optional<std::string> ReadDataFileLines(const std::string& fileName, std::size_t maxLines) {
  if (std::optional<std::string> kept = KeptText(fileName, maxLines)) return kept;
  return TextRead(fileName, files::ReadFileLines(DataFolder() / fileName, maxLines));
}

std::optional<std::string> ReadDataFileLastLines(const std::string& fileName, std::size_t maxLines) {
  if (std::optional<std::string> kept = KeptText(fileName, maxLines, true)) return kept;
  return TextRead(fileName, files::ReadFileLastLines(DataFolder() / fileName, maxLines));
}

void RemoveLeftoverCopies(const std::vector<std::string>& fileNames) {
  WaitForWrites();  // a copy of ours still being written is not left over
  // The disk's clock, not the program's (which tests may turn).
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  files::RemoveLeftoverTemporaries(DataFolder(), now, [&](const std::string& target) {
    return std::find(fileNames.begin(), fileNames.end(), target) != fileNames.end();
  });
}

int RemoveLeftoverCopiesOlderThan(double seconds) {
  const files::fs::path folder = DataFolder();
  int removed = files::RemoveLeftoverTemporaries(folder, seconds);
  for (const files::Entry& entry : files::List(folder))
    if (entry.is_directory) removed += files::RemoveLeftoverTemporaries(folder / entry.name, seconds);
  return removed;
}

bool WriteDataFile(const std::string& fileName, std::string_view text) {
  if (!PutAsideUnreadable(fileName)) return false;
  return WriteNow(fileName, text, false);
}

bool MergeDataFile(const std::string& fileName,
                   const std::function<std::string(const std::optional<std::string>& now)>& merge) {
  files::FileLock turn(DataFolder() / (fileName + ".lock"));
  return WriteDataFile(fileName, merge(ReadDataFile(fileName)));
}

bool WriteDataFileOffLoop(const std::string& fileName, std::string text) {
  if (!PutAsideUnreadable(fileName)) return false;
  // The newer text replaces the one kept from a failed save.
  Kept().files.erase(fileName);
  const std::string path = (DataFolder() / fileName).string();
  OffLoopWrites& w = Writes();
  std::lock_guard<std::mutex> hold(w.lock);
  w.waiting[path] = {fileName, std::move(text)};
  if (!w.running) {
    w.running = true;
    platform::RunOffLoop(WriteWaiting, TakeWriteResults);
  }
  return true;
}

bool FlushDataFileWrites() {
  OffLoopWrites& w = Writes();
  bool failed = false;
  WaitForWrites();
  {
    std::lock_guard<std::mutex> hold(w.lock);
    failed = w.failed;
    w.failed = false;
  }
  TakeWriteResults();
  return !failed;
}

std::string WriteKeptSaves() {
  WaitForWrites();
  TakeWriteResults();
  const std::map<std::string, KeptSave> files = Kept().files;
  std::vector<std::string> unsaved;
  for (const auto& [fileName, save] : files)
    if (!WriteNow(fileName, save.text, save.off_loop)) unsaved.push_back(fileName);
  return unsaved.empty() ? std::string() : UnsavedText(unsaved);
}

namespace testing {
void HoldDataFileWrites(bool hold) {
  std::lock_guard<std::mutex> lock(Writes().lock);
  Writes().held = hold;
  Writes().ended.notify_all();
}

void WaitForDataFileWrites() { WaitForWrites(); }

void ForgetKeptSaves() {
  WaitForWrites();
  {
    std::lock_guard<std::mutex> hold(Writes().lock);
    Writes().results.clear();
    Writes().failed = false;
  }
  KeptSaves& kept = Kept();
  if (kept.tell_timer) platform::CancelTimer(kept.tell_timer);
  if (kept.retry_timer) platform::CancelTimer(kept.retry_timer);
  kept = KeptSaves();
}

void ForgetDamagedFiles() {
  if (mTellDamagedTimer) platform::CancelTimer(mTellDamagedTimer);
  mTellDamagedTimer = 0;
  mDamaged.clear();
  mToTell.clear();
  mInMessage.clear();
  mUnreadable.clear();
}
}  // namespace testing

std::string Clean(std::string_view text) {
  std::string out;
  AppendClean(out, text);
  return out;
}

void AppendClean(std::string& out, std::string_view text) {
  // The ends trimmed first: TAB, LF and CR are white space too.
  const std::string_view kept = Text::Trimmed(text);
  const std::size_t from = out.size();
  out.append(kept);
  for (auto c = out.begin() + static_cast<std::ptrdiff_t>(from); c != out.end(); ++c)
    if (*c == '\t' || *c == '\n' || *c == '\r') *c = ' ';
}

std::string ListText(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                     const std::vector<std::string>* thirds) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    text += Clean(i < keys.size() ? keys[i] : std::string());
    text += '\t';
    text += Clean(values[i]);
    if (thirds && i < thirds->size() && !(*thirds)[i].empty()) {
      text += '\t';
      text += Clean((*thirds)[i]);
    }
    text += '\n';
  }
  return text;
}

bool SaveList(const std::string& fileName, const std::vector<std::string>& keys,
              const std::vector<std::string>& values) {
  return WriteDataFile(fileName, ListText(keys, values));
}

void LoadList(const std::string& fileName, std::vector<std::string>& keys, std::vector<std::string>& values,
              std::vector<std::string>* thirds) {
  if (const std::optional<std::string> text = ReadDataFile(fileName))
    NoteBadRows(fileName, ParseList(*text, keys, values, thirds));
}

std::size_t ParseList(std::string_view text, std::vector<std::string>& keys, std::vector<std::string>& values,
                      std::vector<std::string>* thirds) {
  std::size_t short_lines = 0;
  for (const auto& line : Text::Lines(text)) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      short_lines += !line.empty() && line != "\r";
      continue;
    }
    size_t next = line.find('\t', tab + 1);
    keys.push_back(line.substr(0, tab));
    values.push_back(line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
    if (thirds) {
      std::string third = next == std::string::npos ? std::string() : line.substr(next + 1);
      thirds->push_back(third.substr(0, third.find('\t')));
    }
  }
  return short_lines;
}

}  // namespace Settings

#include "core/list_files.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include "core/settings.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/guard.h"
#include "platform/off_loop.h"
#include "platform/text_utf8.h"

namespace Settings {
namespace {

namespace files = platform::files;

// Files that existed but could not be read in this run.
std::set<std::string> mUnreadable;

// Our files hold text only. A NUL byte, or more than one byte in eight outside
// valid UTF-8, means something else took the file's place; a few damaged bytes
// in a text are mended instead, so that one bad byte does not cost the whole file.
bool IsText(std::string_view data) {
  if (data.find('\0') != std::string_view::npos) return false;
  return platform::text::InvalidUTF8Bytes(data) * 8 <= data.size();
}

// A file that could not be read is put aside before it is replaced; false when that failed.
bool PutAsideUnreadable(const std::string& fileName) {
  if (!mUnreadable.count(fileName)) return true;
  auto path = DataFolder() / fileName;
  if (files::Exists(path)) {
    auto aside = path;
    aside += ".illisible";
    if (!files::Delete(aside) || !files::Move(path, aside)) {
      platform::ReportError({"WriteRefused", "cannot put aside the unreadable " + fileName, "Settings"});
      return false;
    }
  }
  mUnreadable.erase(fileName);
  return true;
}

// The writes handed to the worker: the newest text of each path, shared with it under the lock.
struct OffLoopWrites {
  std::mutex lock;
  std::condition_variable ended;
  std::map<std::string, std::string> waiting;  // path -> text
  bool running = false;
  std::vector<std::string> errors;  // of writes not yet reported
  bool failed = false;              // since the last flush
  bool held = false;                // by a test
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
    hold.unlock();
    std::string error;
    // Private mode: the worker must not touch the process's umask under the interface thread's feet.
    const bool ok = files::WriteFileAtomic(next.key(), next.mapped(), {.private_mode = true}, &error);
    hold.lock();
    if (!ok) {
      w.errors.push_back(error);
      w.failed = true;
    }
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

void ReportWriteErrors() {
  std::vector<std::string> errors;
  {
    std::lock_guard<std::mutex> hold(Writes().lock);
    errors.swap(Writes().errors);
  }
  for (const std::string& error : errors) platform::ReportError({"WriteFailed", error, "Settings"});
}

// The text of a file read, or nothing, the file noted when it cannot be read as text.
std::optional<std::string> TextRead(const std::string& fileName, const files::ReadResult& r) {
  if (r.status == files::ReadStatus::Unreadable) {
    mUnreadable.insert(fileName);
    platform::ReportError({"UnreadableFile", "cannot read " + fileName + "; its defaults are used", "Settings"});
  }
  if (!r.ok()) return std::nullopt;
  if (!IsText(r.data)) {
    mUnreadable.insert(fileName);
    platform::ReportError({"UnreadableFile", fileName + " is not text; its defaults are used", "Settings"});
    return std::nullopt;
  }
  return Text::ValidUTF8(r.data);
}

}  // namespace

std::optional<std::string> ReadDataFile(const std::string& fileName) {
  WaitForWrites();  // a save still on its way is what the file holds
  return TextRead(fileName, files::ReadFile(DataFolder() / fileName));
}

std::optional<std::string> ReadDataFileLines(const std::string& fileName, std::size_t maxLines) {
  WaitForWrites();
  return TextRead(fileName, files::ReadFileLines(DataFolder() / fileName, maxLines));
}

std::optional<std::string> ReadDataFileLastLines(const std::string& fileName, std::size_t maxLines) {
  WaitForWrites();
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
  auto path = DataFolder() / fileName;
  if (!PutAsideUnreadable(fileName)) return false;
  std::string error;
  if (!files::WriteFileAtomic(path, text, {}, &error)) {
    platform::ReportError({"WriteFailed", error, "Settings"});
    return false;
  }
  return true;
}

bool MergeDataFile(const std::string& fileName,
                   const std::function<std::string(const std::optional<std::string>& now)>& merge) {
  files::FileLock turn(DataFolder() / (fileName + ".lock"));
  return WriteDataFile(fileName, merge(ReadDataFile(fileName)));
}

bool WriteDataFileOffLoop(const std::string& fileName, std::string text) {
  if (!PutAsideUnreadable(fileName)) return false;
  const std::string path = (DataFolder() / fileName).string();
  OffLoopWrites& w = Writes();
  std::lock_guard<std::mutex> hold(w.lock);
  w.waiting[path] = std::move(text);
  if (!w.running) {
    w.running = true;
    platform::RunOffLoop(WriteWaiting, ReportWriteErrors);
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
  ReportWriteErrors();
  return !failed;
}

namespace testing {
void HoldDataFileWrites(bool hold) {
  std::lock_guard<std::mutex> lock(Writes().lock);
  Writes().held = hold;
  Writes().ended.notify_all();
}
}  // namespace testing

std::string ListText(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    text += Clean(i < keys.size() ? keys[i] : std::string());
    text += '\t';
    text += Clean(values[i]);
    text += '\n';
  }
  return text;
}

bool SaveList(const std::string& fileName, const std::vector<std::string>& keys,
              const std::vector<std::string>& values) {
  return WriteDataFile(fileName, ListText(keys, values));
}

void LoadList(const std::string& fileName, std::vector<std::string>& keys, std::vector<std::string>& values) {
  if (const std::optional<std::string> text = ReadDataFile(fileName)) ParseList(*text, keys, values);
}

void ParseList(std::string_view text, std::vector<std::string>& keys, std::vector<std::string>& values) {
  for (const auto& line : Text::Lines(text)) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    size_t next = line.find('\t', tab + 1);
    keys.push_back(line.substr(0, tab));
    values.push_back(line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
  }
}

}  // namespace Settings

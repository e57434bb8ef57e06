#include "core/list_files.h"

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

}  // namespace

std::optional<std::string> ReadDataFile(const std::string& fileName) {
  auto r = files::ReadFile(DataFolder() / fileName);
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

namespace {

// A file that could not be read this run goes aside before it is written over; false when it cannot.
bool PutAsideUnreadable(const std::string& fileName, const std::filesystem::path& path) {
  if (!mUnreadable.count(fileName)) return true;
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

}  // namespace

bool WriteDataFile(const std::string& fileName, std::string_view text) {
  auto path = DataFolder() / fileName;
  if (!PutAsideUnreadable(fileName, path)) return false;
  std::string error;
  if (!files::WriteFileAtomic(path, text, {}, &error)) {
    platform::ReportError({"WriteFailed", error, "Settings"});
    return false;
  }
  return true;
}

void WriteDataFileOffLoop(const std::string& fileName, std::string text, std::function<void(bool written)> done) {
  auto path = DataFolder() / fileName;
  if (!PutAsideUnreadable(fileName, path)) {
    if (done) done(false);
    return;
  }
  // The error's text when the write failed.
  platform::RunOffLoop<std::optional<std::string>>(
      [path, text = std::move(text)]() -> std::optional<std::string> {
        std::string error;
        if (files::WriteFileAtomic(path, text, {}, &error)) return std::nullopt;
        return error.empty() ? std::string("cannot write ") + path.filename().string() : error;
      },
      [done = std::move(done)](std::optional<std::string> error) {
        if (error) platform::ReportError({"WriteFailed", *error, "Settings"});
        if (done) done(!error);
      });
}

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

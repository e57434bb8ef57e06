#include "core/list_files.h"

#include <set>

#include "core/settings.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/guard.h"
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

bool WriteDataFile(const std::string& fileName, std::string_view text) {
  auto path = DataFolder() / fileName;
  if (mUnreadable.count(fileName)) {
    if (files::Exists(path)) {
      auto aside = path;
      aside += ".illisible";
      if (!files::Delete(aside) || !files::Move(path, aside)) {
        platform::ReportError({"WriteRefused", "cannot put aside the unreadable " + fileName, "Settings"});
        return false;
      }
    }
    mUnreadable.erase(fileName);
  }
  std::string error;
  if (!files::WriteFileAtomic(path, text, {}, &error)) {
    platform::ReportError({"WriteFailed", error, "Settings"});
    return false;
  }
  return true;
}

bool SaveList(const std::string& fileName, const std::vector<std::string>& keys,
              const std::vector<std::string>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    text += Clean(i < keys.size() ? keys[i] : std::string());
    text += '\t';
    text += Clean(values[i]);
    text += '\n';
  }
  return WriteDataFile(fileName, text);
}

void LoadList(const std::string& fileName, std::vector<std::string>& keys, std::vector<std::string>& values) {
  auto text = ReadDataFile(fileName);
  if (!text) return;
  for (const auto& line : Text::Lines(*text)) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    size_t next = line.find('\t', tab + 1);
    keys.push_back(line.substr(0, tab));
    values.push_back(line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
  }
}

}  // namespace Settings

#include "core/list_files.h"

#include <set>

#include "core/settings.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/guard.h"

namespace Settings {
namespace {

namespace files = platform::files;

// Files that existed but could not be read in this run.
std::set<std::string> mUnreadable;

}  // namespace

std::optional<std::string> ReadDataFile(const std::string& fileName) {
  auto r = files::ReadFile(DataFolder() / fileName);
  if (r.status == files::ReadStatus::Unreadable) {
    mUnreadable.insert(fileName);
    platform::ReportError({"UnreadableFile", "cannot read " + fileName + "; its defaults are used", "Settings"});
  }
  if (!r.ok()) return std::nullopt;
  return std::move(r.data);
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

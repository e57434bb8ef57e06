#include "sync/cloud_files.h"

#include <cctype>

#include "core/loc.h"
#include "core/text.h"

namespace Sync {

namespace files = platform::files;
namespace fs = std::filesystem;

namespace {

void LowerAsciiRange(std::string& text, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

}  // namespace

std::optional<fs::path> RemoteFolder() {
  const fs::path drive = files::CloudFolder();
  // Without the cloud folder itself nothing is made: no sync tool would carry it.
  if (!files::IsDirectory(drive)) return std::nullopt;
  const fs::path folder = drive / kCloudFolderName;
  if (files::IsDirectory(folder)) return folder;
  if (files::Exists(folder) || !files::MakeFolder(folder)) return std::nullopt;
  return folder;
}

bool BeingDownloaded(const fs::path& folder, const std::string& name) {
  if (files::Exists(folder / name)) return false;
  for (const std::string& mark : {"." + name + ".icloud", name + ".nextcloud", name + ".owncloud",
                                  ".syncthing." + name + ".tmp", "~syncthing~" + name + ".tmp"})
    if (files::Exists(folder / mark)) return true;
  return false;
}

files::ReadResult ReadSyncFile(const fs::path& path) { return files::ReadFile(path, kMaxFileSize); }

bool WriteSyncFile(const fs::path& path, std::string_view text) { return files::WriteFileAtomic(path, text); }

bool IsConflictCopy(const std::string& candidate, const std::string& name) {
  const std::string stem = fs::path(name).stem().string();
  const std::string ext = fs::path(name).extension().string();
  if (candidate == name || candidate.size() <= stem.size() + ext.size()) return false;
  if (candidate.compare(0, stem.size(), stem) != 0) return false;
  if (candidate.compare(candidate.size() - ext.size(), ext.size(), ext) != 0) return false;
  const std::string_view rest =
      std::string_view(candidate).substr(stem.size(), candidate.size() - stem.size() - ext.size());
  // The stem ends where the rest begins: "favorisX-conflict.txt" is another file's copy.
  const unsigned char first = static_cast<unsigned char>(rest.front());
  if (std::isalnum(first) || first >= 0x80) return false;
  return Text::FindAsciiNoCase(rest, "conflict") != std::string_view::npos;
}

std::vector<ConflictCopy> ReadConflictCopies(const fs::path& folder, const std::string& name) {
  std::vector<ConflictCopy> copies;
  for (const files::Entry& entry : files::List(folder)) {
    if (entry.is_directory || !IsConflictCopy(entry.name, name)) continue;
    // One that cannot be read stays where it is for a later run.
    files::ReadResult read = ReadSyncFile(folder / entry.name);
    if (read.ok()) copies.push_back({folder / entry.name, std::move(read.data)});
  }
  return copies;
}

void TrashConflictCopies(const std::vector<ConflictCopy>& copies) {
  for (const ConflictCopy& copy : copies)
    if (!files::MoveToTrash(copy.path)) files::Delete(copy.path);
}

CloudRead OpenCloudFile(const std::string& name, const std::string& unreadable, const std::string& fetching) {
  CloudRead cloud;
  const std::optional<fs::path> folder = RemoteFolder();
  if (!folder) {
    cloud.stop = Loc::T(
        "iCloud Drive est introuvable. Connectez-vous à iCloud et activez iCloud Drive dans les Réglages Système.");
    return cloud;
  }
  cloud.file = *folder / name;
  cloud.read = ReadSyncFile(cloud.file);
  if (cloud.read.status == files::ReadStatus::Unreadable) {
    cloud.stop = unreadable;
  } else if (!cloud.read.ok() && BeingDownloaded(*folder, name)) {
    cloud.stop = fetching;
  } else {
    cloud.copies = ReadConflictCopies(*folder, name);
  }
  return cloud;
}

std::unordered_map<std::string_view, KeySides> SidesOf(const std::vector<std::string>& local,
                                                       const std::vector<std::string>& remote,
                                                       const std::vector<std::string>& base) {
  std::unordered_map<std::string_view, KeySides> sides;
  sides.reserve(local.size() + remote.size() + base.size());
  for (const auto& [keys, side] : {std::pair{&local, &KeySides::local}, std::pair{&remote, &KeySides::remote},
                                   std::pair{&base, &KeySides::base}}) {
    for (std::size_t i = 0; i < keys->size(); ++i) {
      std::size_t& at = sides[(*keys)[i]].*side;
      if (at == kAbsent) at = i;
    }
  }
  return sides;
}

std::string FoldAddress(std::string_view url) {
  std::string folded(url);
  const std::size_t colon = folded.find(':');
  if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(folded[0])))
    return folded;
  for (std::size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(folded[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return folded;  // no scheme
  }
  LowerAsciiRange(folded, 0, colon);
  if (folded.compare(colon + 1, 2, "//") != 0) return folded;
  const std::size_t start = colon + 3;
  std::size_t end = folded.find_first_of("/?#", start);
  if (end == std::string::npos) end = folded.size();
  // The user name and password before "@" keep their case; the host is folded.
  const std::size_t at = folded.rfind('@', end == 0 ? 0 : end - 1);
  const std::size_t host = (at != std::string::npos && at >= start) ? at + 1 : start;
  LowerAsciiRange(folded, host, end);
  return folded;
}

}  // namespace Sync

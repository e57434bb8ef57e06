#include "updater/update_package.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "core/product.h"
#include "core/text.h"
#include "platform/files.h"
#include "updater/update_manifest.h"

namespace Updater {

namespace fs = std::filesystem;
using platform::archive::Refusal;

Unpacked UnpackPackage(int fd, const fs::path& staging, const platform::archive::Limits& limits) {
  Unpacked out;
  std::error_code ec;
  fs::remove_all(staging, ec);
  if (!platform::files::MakeFolder(staging, true)) {
    out.outcome.refusal = Refusal::WriteFailed;
    return out;
  }
  if (lseek(fd, 0, SEEK_SET) != 0) {
    out.outcome.refusal = Refusal::Unreadable;
    return out;
  }
  out.outcome = platform::archive::UnpackFd(fd, staging, limits);
  if (!out.outcome.ok()) return out;
  for (const platform::files::Entry& entry : platform::files::List(staging)) {
    // A real folder: a link would lead elsewhere once the folder has moved.
    if (!fs::is_directory(fs::symlink_status(staging / entry.name, ec))) continue;
    const fs::path program = staging / entry.name / "dorv-web";
    if (fs::is_regular_file(fs::symlink_status(program, ec))) {
      out.top = staging / entry.name;
      break;
    }
  }
  return out;
}

std::string RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return "";
    case Refusal::Unreadable:
      return "Le fichier de mise à jour ne contient pas d'application.";
    case Refusal::WriteFailed:
      return "La nouvelle version n'a pas pu être décompressée : {1}";
    case Refusal::TooLarge:
      return "Le fichier de mise à jour dépasse la taille permise une fois décompressé : il n'est pas installé.";
    default:
      return "Le fichier de mise à jour contient un élément refusé par sécurité ({1}) : il n'est pas installé.";
  }
}

VersionAnswer ParseVersionAnswer(const std::string& output) {
  VersionAnswer answer;
  const std::string line = Text::Trim(output.substr(0, output.find('\n')));
  const std::size_t blank = line.find(' ');
  answer.identifier = Text::Trim(line.substr(0, blank));
  if (blank != std::string::npos) answer.version = Text::Trim(line.substr(blank + 1));
  return answer;
}

std::string OwnVersionAnswer() { return std::string(kBundleId) + " " + Product::kVersion; }

int InstallModeFor(const fs::path& root) {
  return access(root.c_str(), W_OK) == 0 && access((root / "versions").c_str(), W_OK) == 0 ? 0 : 1;
}

bool SafeVersionName(const std::string& version) {
  if (version.empty() || version.size() > 64 || version == "." || version == "..") return false;
  for (char c : version) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

namespace {

void SyncFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Points the link root/name at target by renaming a new link over it, so
// that the link is whole at every instant.
std::string ReplaceLink(const fs::path& root, const std::string& name, const fs::path& target,
                        const std::function<void()>& made = {}) {
  std::error_code ec;
  const fs::path link = root / (name + ".new");
  fs::remove(link, ec);
  fs::create_symlink(target, link, ec);
  if (ec) return ec.message();
  if (made) made();
  fs::rename(link, root / name, ec);
  if (ec) return ec.message();
  SyncFolder(root);
  return "";
}

}  // namespace

std::string SwapIn(const fs::path& root, const fs::path& unpacked, const std::string& version,
                   const std::function<void(int step)>& after_step) {
  auto step = [&](int n) {
    if (after_step) after_step(n);
  };
  if (!SafeVersionName(version)) return "version";
  std::error_code ec;
  const fs::path versions = root / "versions";
  const fs::path target = versions / version;
  fs::create_directories(versions, ec);
  // A folder of that version left by an earlier attempt is never the one in use (ours is older).
  if (fs::exists(fs::symlink_status(target, ec))) {
    const fs::path old = root / ".update" / ("ancienne-" + version);
    fs::remove_all(old, ec);
    fs::rename(target, old, ec);
    if (ec) return ec.message();
    fs::remove_all(old, ec);
  }
  step(1);
  fs::rename(unpacked, target, ec);
  if (ec) return ec.message();
  SyncFolder(versions);
  step(2);
  const std::string error = ReplaceLink(root, "current", fs::path("versions") / version, [&] { step(3); });
  if (!error.empty()) return error;
  step(4);
  return "";
}

std::string SwapBack(const fs::path& root, const fs::path& before, const std::string& version) {
  if (before.empty()) return "current";
  const std::string error = ReplaceLink(root, "current", before);
  if (!error.empty()) return error;
  // The version that did not start takes no room.
  std::error_code ec;
  if (SafeVersionName(version) && fs::path("versions") / version != before)
    fs::remove_all(root / "versions" / version, ec);
  return "";
}

std::string KeepPrevious(const fs::path& root, const fs::path& before) {
  if (before.empty()) return "";
  return ReplaceLink(root, "previous", before);
}

bool RanWell(const fs::path& version_folder) { return platform::files::Exists(version_folder / kRanWellMark); }

namespace {

// The version to go back to from keep: the one "previous" names when it is
// another on disk; else (it names keep, the way back was taken, or an install
// from before the link) the newest of the others that ran well, else the
// newest of the others. Empty when there is none.
std::string WayBack(const fs::path& root, const std::string& keep,
                    const std::vector<platform::files::Entry>& entries) {
  std::error_code ec;
  std::string previous = fs::read_symlink(root / "previous", ec).filename().string();
  if (ec || previous == keep || !fs::is_directory(root / "versions" / previous, ec)) previous.clear();
  for (const bool ran_well : {true, false}) {
    if (!previous.empty()) break;
    for (const platform::files::Entry& entry : entries)
      if (entry.name != keep && !entry.name.empty() && entry.name.front() != '.' &&
          (!ran_well || RanWell(root / "versions" / entry.name)) &&
          (previous.empty() || VersionNewer(entry.name, previous)))
        previous = entry.name;
  }
  return previous;
}

}  // namespace

std::string RestoreWayBack(const fs::path& root) {
  std::error_code ec;
  const fs::path current = fs::read_symlink(root / "current", ec);
  if (ec || current.empty()) return "current";
  const std::string way_back = WayBack(root, current.filename().string(), platform::files::List(root / "versions"));
  if (way_back.empty()) return "";
  const fs::path target = fs::path("versions") / way_back;
  if (fs::read_symlink(root / "previous", ec) == target && !ec) return "";
  return ReplaceLink(root, "previous", target);
}

void PruneVersions(const fs::path& root) {
  std::error_code ec;
  const fs::path current = fs::read_symlink(root / "current", ec);
  if (ec || current.empty()) return;
  const std::string keep = current.filename().string();
  const std::vector<platform::files::Entry> entries = platform::files::List(root / "versions");
  const std::string previous = WayBack(root, keep, entries);
  for (const platform::files::Entry& entry : entries) {
    if (entry.name == keep || entry.name == previous || entry.name.empty() || entry.name.front() == '.') continue;
    fs::remove_all(root / "versions" / entry.name, ec);
  }
}

}  // namespace Updater

#pragma once
// Which kind of copy of the program is running, from the real path of its
// executable. Only a user-local install (made by scripts/install-user) is
// ever replaced by the updater: a copy that a package manager, Flatpak or
// snap put in place, or a build tree, is theirs to update.
//
// A user-local install root holds:
//   versions/<version>/dorv-web   one folder per version
//   current -> versions/<version> the version in use (a relative symlink)
//   .dorv-web-install             the marker that the root is ours

#include <filesystem>
#include <string>

namespace Updater {

enum class InstallKind { UserLocal, Packaged, Flatpak, Snap, BuildTree };

struct Install {
  InstallKind kind = InstallKind::BuildTree;
  std::filesystem::path root;  // the install root, for a user-local install only
};

inline constexpr char kInstallMarker[] = ".dorv-web-install";

struct InstallEnvironment {
  bool flatpak = false;  // FLATPAK_ID set, or /.flatpak-info present
  bool snap = false;     // SNAP set
};

// The kind of copy that exe (a real path, links resolved) belongs to.
Install ClassifyInstall(const std::filesystem::path& exe, const InstallEnvironment& environment);
// The running program's kind, looked at once per run.
const Install& CurrentInstall();
// The path to start this program by: "current/dorv-web" in a user-local
// install, so that launchers outlive an update; else the running executable.
std::filesystem::path StableProgram();
// The updater's private work folder inside a user-local install root (on the
// same file system as the versions, so that renames between them hold).
std::filesystem::path WorkFolder(const Install& install);

namespace testing {
// Puts a made-up install in place of the running program's; none again with a default Install and reset.
void SetInstall(const Install& install);
void ResetInstall();
}  // namespace testing

}  // namespace Updater

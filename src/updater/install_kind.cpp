#include "updater/install_kind.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/relaunch.h"

namespace Updater {

namespace fs = std::filesystem;

namespace {

std::optional<Install> g_override;

bool Under(const fs::path& path, const char* folder) {
  const std::string text = path.string();
  const std::string prefix = std::string(folder) + "/";
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

Install ClassifyInstall(const fs::path& exe, const InstallEnvironment& environment) {
  if (environment.flatpak || Under(exe, "/app")) return {InstallKind::Flatpak, {}};
  if (environment.snap || Under(exe, "/snap")) return {InstallKind::Snap, {}};
  for (const char* system : {"/usr", "/opt", "/bin", "/sbin", "/lib", "/nix"})
    if (Under(exe, system)) return {InstallKind::Packaged, {}};
  // <root>/versions/<version>/dorv-web, with the marker and "current" in the root.
  const fs::path version_folder = exe.parent_path();
  const fs::path versions = version_folder.parent_path();
  const fs::path root = versions.parent_path();
  std::error_code ec;
  if (exe.filename() == "dorv-web" && versions.filename() == "versions" && !root.empty() &&
      fs::is_regular_file(root / kInstallMarker, ec) && fs::is_symlink(root / "current", ec))
    return {InstallKind::UserLocal, root};
  return {InstallKind::BuildTree, {}};
}

const Install& CurrentInstall() {
  if (g_override) return *g_override;
  static const Install install = [] {
    InstallEnvironment environment;
    std::error_code ec;
    environment.flatpak = std::getenv("FLATPAK_ID") != nullptr || fs::exists("/.flatpak-info", ec);
    environment.snap = std::getenv("SNAP") != nullptr;
    fs::path exe = platform::relaunch::OwnExecutable();
    fs::path real = fs::weakly_canonical(exe, ec);
    return ClassifyInstall(ec ? exe : real, environment);
  }();
  return install;
}

fs::path StableProgram() {
  const Install& install = CurrentInstall();
  if (install.kind == InstallKind::UserLocal) return install.root / "current" / "dorv-web";
  return platform::relaunch::OwnExecutable();
}

fs::path WorkFolder(const Install& install) { return install.root / ".update"; }

namespace testing {
void SetInstall(const Install& install) { g_override = install; }
void ResetInstall() { g_override.reset(); }
}  // namespace testing

}  // namespace Updater

// The start of a new version, watched. The version updated from quits so that
// the new one can take its place on the bus; a small run of its own program
// stays behind, starts the new one and waits until its first window has
// shown. A new version that ends first, or shows nothing in time, gives its
// place back: "current" names the version updated from again, which starts
// with the tabs that were open and says why.
#include <unistd.h>

#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "core/loc.h"
#include "core/product.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/process_scan.h"
#include "platform/relaunch.h"
#include "updater/update_package.h"
#include "updater/updater.h"
#include "updater/updater_state.h"

namespace Updater {

namespace fs = std::filesystem;
namespace files = platform::files;
using state::S;

namespace {

// Left by the watch for the version it brought back: the version that could not start.
constexpr char kFailedStartFile[] = "echec-demarrage.txt";
constexpr char kRestartFile[] = "relance.txt";
constexpr int kPollMs = 100;
constexpr int kEndRunsMs = 10000;

fs::path FailedStartNote(const Install& install) { return WorkFolder(install) / kFailedStartFile; }

// The version folder of this run's program in the install root; empty when it is not one.
std::string OwnVersion(const Install& install) {
  const fs::path own = platform::relaunch::OwnExecutable();
  std::error_code ec;
  if (own.filename() != "dorv-web" || !fs::equivalent(own.parent_path().parent_path(), install.root / "versions", ec))
    return "";
  const std::string version = own.parent_path().filename().string();
  return SafeVersionName(version) ? version : "";
}

// Ends every run of the version that could not start: the one watched, and
// any the user launched meanwhile through "current", which named it then.
void EndRunsOf(const fs::path& root, const std::string& version) {
  std::vector<int> runs = platform::process_scan::RunningFrom(root / "versions" / version, {root / "current"});
  for (int child : platform::process_scan::DescendantsOf(runs)) runs.push_back(child);
  for (int pid : runs) platform::process_scan::Terminate(pid);
  platform::process_scan::WaitForEnd(runs, kEndRunsMs);
}

}  // namespace

int WatchStart(int wait_ms) {
  const Install& install = CurrentInstall();
  if (install.kind != InstallKind::UserLocal) return 1;
  const fs::path root = install.root;
  const std::string mine = OwnVersion(install);
  std::error_code ec;
  const fs::path target = fs::read_symlink(root / "current", ec);
  const std::string next = target.filename().string();
  // Only the swap the updater made: "current" names another version of this root.
  if (mine.empty() || ec || !SafeVersionName(next) || next == mine || target != fs::path("versions") / next) return 1;
  const fs::path before = fs::path("versions") / mine;
  const fs::path program = root / "current" / "dorv-web";
  // A mark that came with the package counts for nothing: only a window of this start does.
  files::Delete(root / target / kRanWellMark);
  // The new run takes the tabs: a run that goes no further leaves them for the way back.
  const fs::path restart = Settings::DataFolder() / kRestartFile;
  const files::ReadResult tabs = files::ReadFile(restart, 1u << 20);

  // Told by its environment to wait for the version updated from, as this run was.
  const platform::process::Detached started = platform::process::StartDetached({program.string()});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  bool alive = started.started;
  while (alive && std::chrono::steady_clock::now() < deadline) {
    if (RanWell(root / target)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    alive = platform::relaunch::ProcessAlive(started.pid);
  }
  if (RanWell(root / target)) return 0;
  if (alive) platform::process_scan::Terminate(started.pid);
  EndRunsOf(root, next);
  // The version updated from has left the bus before this one comes back.
  platform::relaunch::WaitForPredecessor();

  // The way back, as a person would take it, and the tabs with it; the way back from it stays as it was.
  if (!SwapBack(root, before, next).empty()) return 1;
  EndRunsOf(root, next);
  RestoreWayBack(root);
  if (tabs.ok() && !files::Exists(restart)) files::WriteFileAtomic(restart, tabs.data, {.private_mode = true});
  files::MakeFolder(WorkFolder(install), true);
  files::WriteFileAtomic(FailedStartNote(install), next);
  platform::process::Options options;
  // A restart, after this run, which ends at once.
  options.environment = {{platform::relaunch::kAfterPidVariable, std::to_string(getpid())},
                         {platform::relaunch::kAfterBusNameVariable, ""}};
  return platform::process::StartDetached({program.string()}, options).started ? 0 : 1;
}

void FirstWindowShown() {
  const Install& install = CurrentInstall();
  if (install.kind != InstallKind::UserLocal) return;
  const std::string mine = OwnVersion(install);
  std::error_code ec;
  if (mine.empty() || fs::read_symlink(install.root / "current", ec) != fs::path("versions") / mine) return;
  const fs::path mark = install.root / "versions" / mine / kRanWellMark;
  if (!files::Exists(mark)) files::WriteFileAtomic(mark, "");
}

void ReportFailedStart() {
  const Install& install = CurrentInstall();
  if (install.kind != InstallKind::UserLocal) return;
  const fs::path note = FailedStartNote(install);
  const files::ReadResult read = files::ReadFile(note, 256);
  if (read.status == files::ReadStatus::Missing) return;
  files::Delete(note);
  state::ClearWork(false);
  if (!read.ok() || !SafeVersionName(read.data)) return;
  ErrText = Loc::F("La version {1} n'a pas pu démarrer : la version {2} a été remise en place, avec vos onglets.",
                   read.data, Product::kVersion);
  S().RetryDownload = false;
  SetStage(kFailed);
  OpenWindow();
}

}  // namespace Updater

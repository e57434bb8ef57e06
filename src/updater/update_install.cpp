// Installing a verified version: the swap of "current", then the new
// program started from the install's stable path while this one quits. When
// the new program cannot be started, "current" names the running version
// again and the user is told.
#include <unistd.h>

#include <system_error>

#include "core/loc.h"
#include "core/product.h"
#include "core/restart_session.h"
#include "platform/application.h"
#include "platform/loop.h"
#include "platform/process.h"
#include "platform/relaunch.h"
#include "updater/update_package.h"
#include "updater/updater.h"
#include "updater/updater_state.h"

namespace Updater {

using state::S;
namespace fs = std::filesystem;

namespace {

std::function<std::string(const fs::path&)> g_relaunch_hook;

void ShowFailure(const std::string& text) {
  ErrText = text;
  S().RetryDownload = false;
  SetStage(kFailed);
  OpenWindow();
}

// Starts the program, told to wait for this process, through a watch of its
// start that this version's own program keeps: "" or why it could not.
std::string Start(const fs::path& program) {
  if (g_relaunch_hook) return g_relaunch_hook(program);
  platform::relaunch::Command command =
      platform::relaunch::CommandFor(platform::relaunch::OwnExecutable(), static_cast<int>(getpid()));
  command.argv.push_back(kWatchStartArgument);
  platform::process::Options options;
  options.environment = command.environment;
  const platform::process::Detached started = platform::process::StartDetached(command.argv, options);
  return started ? "" : (started.error.empty() ? "?" : started.error);
}

}  // namespace

void InstallNow() {
  if (S().ReadyApp.empty() || S().Stage != kReady) return;
  if (S().ReadyMode != 0) {
    RevealDownloaded();
    return;
  }
  const fs::path root = state::TheInstall().root;
  std::error_code ec;
  const fs::path before = fs::read_symlink(root / "current", ec);
  const std::string error = SwapIn(root, S().ReadyApp, NewVersion);
  if (!error.empty()) {
    ShowFailure(Loc::F("La nouvelle version n'a pas pu être installée : {1}", error));
    return;
  }
  S().ReadyApp.clear();
  // The new run brings back what is open now.
  RestartSession::Save();
  const std::string start_error = Start(root / "current" / "dorv-web");
  if (!start_error.empty()) {
    SwapBack(root, before, NewVersion);
    state::ClearWork(false);
    ShowFailure(Loc::F("La nouvelle version n'a pas pu être démarrée ({1}) : la version {2} reste en place.",
                       start_error, Product::kVersion));
    return;
  }
  // This version stays as the way back until the new one has run cleanly; the work folder is of no more use
  // (the watch of the start writes there only once this version has quit).
  KeepPrevious(root, before);
  state::ClearWork(false);
  if (g_relaunch_hook) return;
  platform::CallLater(600, [] {
    if (platform::Application* app = platform::Application::Current()) app->Quit();
  });
}

void RanCleanly() {
  const Install& install = state::TheInstall();
  if (install.kind != InstallKind::UserLocal) return;
  std::error_code ec;
  // Only the version that "current" names: an older copy started by hand prunes nothing.
  if (fs::equivalent(platform::relaunch::OwnExecutable(), install.root / "current" / "dorv-web", ec) && !ec)
    PruneVersions(install.root);
}

namespace testing {
void SetRelaunchHook(std::function<std::string(const std::filesystem::path& program)> hook) {
  g_relaunch_hook = std::move(hook);
}
}  // namespace testing

}  // namespace Updater

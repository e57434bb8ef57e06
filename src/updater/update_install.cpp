// Installing a verified version: the swap of "current", then the new
// program started from the install's stable path while this one quits.
#include <unistd.h>

#include "core/loc.h"
#include "platform/application.h"
#include "platform/loop.h"
#include "platform/process.h"
#include "platform/relaunch.h"
#include "updater/update_package.h"
#include "updater/updater.h"
#include "updater/updater_state.h"

namespace Updater {

using state::S;

namespace {
std::function<void(const std::filesystem::path&)> g_relaunch_hook;
}

void InstallNow() {
  if (S().ReadyApp.empty() || S().Stage != kReady) return;
  if (S().ReadyMode != 0) {
    RevealDownloaded();
    return;
  }
  const std::filesystem::path root = state::TheInstall().root;
  const std::string error = SwapIn(root, S().ReadyApp, NewVersion);
  if (!error.empty()) {
    ErrText = Loc::F("La nouvelle version n'a pas pu être installée : {1}", error);
    S().RetryDownload = false;
    SetStage(kFailed);
    OpenWindow();
    return;
  }
  S().ReadyApp.clear();
  const std::filesystem::path program = root / "current" / "dorv-web";
  if (g_relaunch_hook) {
    g_relaunch_hook(program);
    return;
  }
  // The old version stays in its folder: this process runs from it until it has quit.
  platform::relaunch::Command command = platform::relaunch::CommandFor(program, static_cast<int>(getpid()));
  platform::process::Options options;
  options.environment = command.environment;
  if (!platform::process::StartDetached(command.argv, options)) return;
  platform::CallLater(600, [] {
    if (platform::Application* app = platform::Application::Current()) app->Quit();
  });
}

namespace testing {
void SetRelaunchHook(std::function<void(const std::filesystem::path& program)> hook) {
  g_relaunch_hook = std::move(hook);
}
}  // namespace testing

}  // namespace Updater

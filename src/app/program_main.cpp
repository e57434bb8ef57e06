#include "app/program_main.h"

#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "platform/driver_preload.h"
#include "platform/relaunch.h"
#include "platform/timeline.h"
#include "platform/web_painting.h"
#include "profile/profile.h"
#include "updater/update_package.h"
#include "updater/updater.h"

namespace {
// A display that never answers holds the program's end no longer than this.
constexpr int kDriverPreloadExitBoundMs = 3000;
}  // namespace

int RunProgram(int argc, char** argv) {
  platform::timeline::Note("start: main");
  // Answered before anything of the interface starts: the updater asks a new
  // version for its identifier and version this way.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s\n", Updater::OwnVersionAnswer().c_str());
    return 0;
  }
  // The watch of a new version's start, which "Redémarrer maintenant" leaves behind: no interface of its own.
  if (argc == 2 && std::strcmp(argv[1], Updater::kWatchStartArgument) == 0) return Updater::WatchStart();
  // Before any thread exists: the web processes inherit it from our environment.
  platform::web_painting::Choose();
  // A relaunch (an update, a change of language): the old instance leaves the
  // bus first. One that has not ended by then would take this launch and drop it.
  if (!platform::relaunch::WaitForPredecessor()) {
    std::fprintf(stderr, "dorv-web: the program that restarted this one is still running; not started\n");
    return 1;
  }
  Profile profile;
  Profile::Use(&profile);
  int status = 0;
  {
    App app(profile);
    status = app.Run(argc, argv);
    if (status == 0) status = app.ExitStatus();
  }
  // Nothing runs any more but the program's end: a large store's rows are not freed one by one before it.
  profile.Favorites().ClearOffLoop();
  Profile::Use(nullptr);
  // A run that ends early (refused, or quit at once) does not end under the worker still loading.
  platform::driver_preload::WaitForEnd(kDriverPreloadExitBoundMs);
  return status;
}

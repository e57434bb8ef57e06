#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "platform/relaunch.h"
#include "updater/update_package.h"

int main(int argc, char** argv) {
  // Answered before anything of the interface starts: the updater asks a new
  // version for its identifier and version this way.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s\n", Updater::OwnVersionAnswer().c_str());
    return 0;
  }
  // A relaunch after a change of language: let the old instance leave the bus first.
  platform::relaunch::WaitForPredecessor();
  App app;
  return app.Run(argc, argv);
}

#include "app/app.h"
#include "platform/relaunch.h"

int main(int argc, char** argv) {
  // A relaunch after a change of language: let the old instance leave the bus first.
  platform::relaunch::WaitForPredecessor();
  App app;
  return app.Run(argc, argv);
}

// The test programs' start: the lower layers reach the services and windows
// above them through the hooks the program's own start-up supplies, so every
// test runs with them, as the program does.
#include <gtest/gtest.h>

#include "app/service_hooks.h"
#include "platform/web_painting.h"
#include "profile/profile.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  platform::web_painting::Choose();  // pages painted as the program paints them here
  // Each test runs in a process of its own: the run's profile is the test's.
  Profile profile;
  Profile::Use(&profile);
  ConnectServiceHooks();
  const int status = RUN_ALL_TESTS();
  Profile::Use(nullptr);
  return status;
}

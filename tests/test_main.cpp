// The test programs' start: the lower layers reach the services and windows
// above them through the hooks the program's own start-up supplies, so every
// test runs with them, as the program does.
#include <gtest/gtest.h>

#include "app/service_hooks.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ConnectServiceHooks();
  return RUN_ALL_TESTS();
}

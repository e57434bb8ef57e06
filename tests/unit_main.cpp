// The one-process test program: tests that need no display, no web view, no
// input and no keyring, each with the fresh state a process of its own gives.

#include <gtest/gtest.h>

#include "app/service_hooks.h"
#include "support/fresh_state.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ConnectServiceHooks();
  ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::FreshState());
  return RUN_ALL_TESTS();
}

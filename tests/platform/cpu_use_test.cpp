// The program's processor time counts the processes it started, also once they have ended.
#include "platform/cpu_use.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

TEST(CpuUseTest, AChildsWorkCountsWhileItRunsAndAfterItIsReaped) {
  const std::int64_t before = platform::ProgramCpuMs();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    volatile unsigned long spin = 0;
    for (;;) {
      spin = spin + 1;
    }
  }
  // This thread sleeps: what grows is the child's.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::int64_t seen = before;
  while (seen - before < 200 && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    seen = platform::ProgramCpuMs();
  }
  EXPECT_GE(seen - before, 200);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_GE(platform::ProgramCpuMs(), seen);
}

}  // namespace

#include "platform/relaunch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/process.h"

namespace {

using platform::relaunch::kAfterPidVariable;

TEST(Relaunch, CommandIsTheExecutableAloneToldWhomToWaitFor) {
  // Characters a shell would expand or split on stay as they are.
  for (const char* path :
       {"/opt/dorv web/dorv-web", "/home/o'neil/dorv-web", "/tmp/$HOME/`id`/a\\b/dorv-web"}) {
    auto command = platform::relaunch::CommandFor(path, 4242);
    EXPECT_EQ(command.argv, std::vector<std::string>{path});
    ASSERT_EQ(command.environment.size(), 1u);
    EXPECT_EQ(command.environment.at(kAfterPidVariable), "4242");
  }
}

TEST(Relaunch, OwnExecutableIsThisProgram) {
  auto exe = platform::relaunch::OwnExecutable();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(std::filesystem::exists(exe));
  EXPECT_EQ(exe.filename(), "dorv_unit_tests");
}

TEST(Relaunch, WaitsUntilThePredecessorHasEnded) {
  auto started = platform::process::StartDetached({"sleep", "0.3"});
  ASSERT_TRUE(started.started) << started.error;
  EXPECT_TRUE(platform::relaunch::ProcessAlive(started.pid));
  setenv(kAfterPidVariable, std::to_string(started.pid).c_str(), 1);
  EXPECT_TRUE(platform::relaunch::WaitForPredecessor());
  EXPECT_FALSE(platform::relaunch::ProcessAlive(started.pid));
  EXPECT_EQ(std::getenv(kAfterPidVariable), nullptr);  // not handed on to our own children
  EXPECT_TRUE(platform::relaunch::StartedByRelaunch());
}

TEST(Relaunch, APredecessorStillRunningAtTheBoundIsToldSoThatNothingIsHandedToIt) {
  auto started = platform::process::StartDetached({"sleep", "600"});
  ASSERT_TRUE(started.started) << started.error;
  setenv(kAfterPidVariable, std::to_string(started.pid).c_str(), 1);
  EXPECT_FALSE(platform::relaunch::WaitForPredecessor(100));
  EXPECT_TRUE(platform::relaunch::ProcessAlive(started.pid));
  kill(started.pid, SIGKILL);
}

TEST(Relaunch, IgnoresAVariableThatNamesNoOtherProcess) {
  for (std::string value : {std::string("abc"), std::string(""), std::string("1"), std::string("-5"),
                            std::to_string(getpid()), std::string("12x")}) {
    setenv(kAfterPidVariable, value.c_str(), 1);
    EXPECT_TRUE(platform::relaunch::WaitForPredecessor());  // at once: our own pid would never end
    EXPECT_FALSE(platform::relaunch::StartedByRelaunch()) << value;
    EXPECT_EQ(std::getenv(kAfterPidVariable), nullptr) << value;
  }
  EXPECT_TRUE(platform::relaunch::ProcessAlive(getpid()));
  EXPECT_FALSE(platform::relaunch::ProcessAlive(0));
}

}  // namespace

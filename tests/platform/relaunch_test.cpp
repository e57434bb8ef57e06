#include "platform/relaunch.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/process.h"
#include "support/waits.h"

namespace {

using platform::relaunch::kAfterBusNameVariable;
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

TEST(Relaunch, TheNextRunWaitsUntilTheBusHasDroppedTheConnectionOfTheOneThatEnded) {
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!address) GTEST_SKIP() << "no session bus";
  // Registered, the program names its connection to the run it starts.
  GApplication* app = g_application_new("rir.test.relaunch", G_APPLICATION_DEFAULT_FLAGS);
  ASSERT_TRUE(g_application_register(app, nullptr, nullptr));
  const std::string own = g_dbus_connection_get_unique_name(g_application_get_dbus_connection(app));
  EXPECT_EQ(platform::relaunch::CommandFor("/opt/dorv-web", 4242).environment.at(kAfterBusNameVariable), own);
  g_application_set_default(nullptr);
  g_object_unref(app);

  // A program that has ended, and its connection that the bus still lists.
  auto ended = platform::process::StartDetached({"true"});
  ASSERT_TRUE(ended.started) << ended.error;
  ASSERT_TRUE(testsupport::PollUntil([&] { return !platform::relaunch::ProcessAlive(ended.pid); }));
  GDBusConnection* left = g_dbus_connection_new_for_address_sync(
      address,
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(address);
  ASSERT_NE(left, nullptr);
  auto told = [&](const std::string& bus_name) {
    setenv(kAfterPidVariable, std::to_string(ended.pid).c_str(), 1);
    setenv(kAfterBusNameVariable, bus_name.c_str(), 1);
  };
  told(g_dbus_connection_get_unique_name(left));
  EXPECT_FALSE(platform::relaunch::WaitForPredecessor(100));
  EXPECT_EQ(std::getenv(kAfterBusNameVariable), nullptr);  // not handed on to our own children
  // A name that is no connection's own is not waited for.
  told("rir.ivevodu.vov");
  EXPECT_TRUE(platform::relaunch::WaitForPredecessor(0));

  told(g_dbus_connection_get_unique_name(left));
  g_dbus_connection_close_sync(left, nullptr, nullptr);
  g_object_unref(left);
  EXPECT_TRUE(platform::relaunch::WaitForPredecessor());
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

#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/loop.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "support/waits.h"

namespace {

namespace fs = std::filesystem;
namespace process = platform::process;
using process::Options;
using process::Result;
using Argv = std::vector<std::string>;

// A sleep whose argument no other test process uses, to find it in /proc.
std::string UniqueSeconds(int whole) { return std::to_string(whole) + "." + std::to_string(getpid()); }

// True while a live (not zombie) process has exactly this argument vector.
bool ProcessAlive(const Argv& argv) {
  std::string want;
  for (const auto& a : argv) want += a + '\0';
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    if (buf.str() == want) return true;  // a zombie's cmdline is empty
  }
  return false;
}

// Turns the loop until done() holds, waking often enough to notice changes
// that come from outside the loop (other processes), on the real clock even
// while the scheduler runs on the virtual one.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < testsupport::kWaitMs / 20; ++i) {
    if (platform::RunLoopUntil(done, 20)) return true;
  }
  return false;
}

// Parent pid and session id of a process, from /proc/<pid>/stat.
std::pair<int, int> ParentAndSession(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  char state;
  int ppid = 0, pgrp = 0, session = 0;
  rest >> state >> ppid >> pgrp >> session;
  return {ppid, session};
}

// ---- synchronous ----

TEST(ProcessRunTest, ExitCodesAndOutputs) {
  struct Case {
    Argv argv;
    int exit_code;
    std::string out;
    bool err_expected;
  };
  const std::vector<Case> cases = {
      {{"/bin/true"}, 0, "", false},
      {{"/bin/false"}, 1, "", false},
      {{"/bin/echo", "bonjour", "monde"}, 0, "bonjour monde\n", false},
      {{"echo", "found in PATH"}, 0, "found in PATH\n", false},
      {{"/bin/ls", "/no/such/folder/dorv"}, 2, "", true},
  };
  for (const auto& c : cases) {
    Result r = process::Run(c.argv);
    EXPECT_TRUE(r.started) << c.argv[0] << ": " << r.start_error;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.argv[0];
    EXPECT_EQ(r.signal, 0);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.out, c.out) << c.argv[0];
    EXPECT_EQ(!r.err.empty(), c.err_expected) << r.err;
    EXPECT_EQ(r.ok(), c.exit_code == 0);
  }
}

TEST(ProcessRunTest, ArgumentsReachTheChildUnchangedWithNoShellInBetween) {
  const Argv args = {"two words", "it's \"quoted\"", "$HOME", "${PATH}", "`id`", "$(echo no)", "*",
                     "a;b|c&&d>e", "", "back\\slash\\n", "  spaced  ", "new\nline", "caf\xc3\xa9"};
  Argv argv = {"/usr/bin/printf", "[%s]\\n"};
  argv.insert(argv.end(), args.begin(), args.end());
  Result r = process::Run(argv);
  ASSERT_TRUE(r.ok()) << r.start_error << r.err;
  std::string expected;
  for (const auto& a : args) expected += "[" + a + "]\n";
  EXPECT_EQ(r.out, expected);
}

TEST(ProcessRunTest, InputEnvironmentAndWorkingFolder) {
  std::string input = std::string("first line\nsecond\0binary\xff", 25);
  Result cat = process::Run({"/bin/cat"}, {.input = input});
  EXPECT_TRUE(cat.ok());
  EXPECT_EQ(cat.out, input);
  // Without input the child reads an empty standard input, not ours.
  EXPECT_EQ(process::Run({"/bin/cat"}).out, "");

  Options env_options;
  env_options.environment = {{"DORV_TEST_VALUE", "a b $c `d`"}, {"HOME", "/nowhere"}};
  Result env = process::Run({"/usr/bin/env"}, env_options);
  EXPECT_NE(env.out.find("\nDORV_TEST_VALUE=a b $c `d`\n"), std::string::npos) << env.out;
  EXPECT_NE(env.out.find("HOME=/nowhere\n"), std::string::npos);
  EXPECT_EQ(env.out.find("HOME=" + std::string(getenv("HOME") ? getenv("HOME") : "-") + "\n"),
            std::string::npos);
  EXPECT_NE(env.out.find("PATH="), std::string::npos);  // the rest of ours is kept

  testsupport::TempHome home;
  Result pwd = process::Run({"/bin/pwd"}, {.working_folder = home.Root()});
  EXPECT_EQ(pwd.out, fs::canonical(home.Root()).string() + "\n");
}

TEST(ProcessRunTest, ProgramsThatCannotStartSayWhy) {
  testsupport::TempHome home;
  struct Case {
    Argv argv;
    fs::path folder;
  };
  const std::vector<Case> cases = {
      {{"/no/such/program"}, {}},
      {{"dorv-no-such-program-in-path"}, {}},
      {{}, {}},
      {{""}, {}},
      {{home.Root().string()}, {}},  // a folder is not a program
      {{"/bin/true"}, home.Root() / "missing"},
  };
  for (const auto& c : cases) {
    Result r = process::Run(c.argv, {.working_folder = c.folder});
    EXPECT_FALSE(r.started) << (c.argv.empty() ? "(empty)" : c.argv[0]);
    EXPECT_FALSE(r.start_error.empty());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.exit_code, -1);
  }
}

TEST(ProcessRunTest, LargeOutputOnBothPipesAndLargeInputDoNotDeadlock) {
  Result zeros = process::Run({"/usr/bin/head", "-c", "1000000", "/dev/zero"});
  EXPECT_TRUE(zeros.ok());
  EXPECT_EQ(zeros.out, std::string(1000000, '\0'));

  // ls reports every missing name on standard error before it lists anything:
  // a reader that waits for standard output to end first would hang here.
  Argv ls = {"/bin/ls", "-d"};
  for (int i = 0; i < 5000; ++i) ls.push_back("/no/such/dorv/name-" + std::to_string(i));
  ls.push_back("/");
  Result listed = process::Run(ls);
  EXPECT_EQ(listed.exit_code, 2);
  EXPECT_EQ(listed.out, "/\n");
  EXPECT_GT(listed.err.size(), 5000u * 20);

  // cat writes back while we are still writing to it.
  std::string big;
  for (int i = 0; big.size() < 3000000; ++i) big += std::to_string(i) + ',';
  Result echoed = process::Run({"/bin/cat"}, {.input = big});
  EXPECT_TRUE(echoed.ok());
  EXPECT_EQ(echoed.out, big);
}

TEST(ProcessRunTest, InputTheChildNeverReadsDoesNotKillUs) {
  Result r = process::Run({"/bin/true"}, {.input = std::string(4000000, 'x')});
  EXPECT_TRUE(r.ok());
}

TEST(ProcessRunTest, TimeOutKillsTheChildAndWhatItStarted) {
  // timeout(1) starts sleep as its own child, in our group.
  Argv sleeper = {"/bin/sleep", UniqueSeconds(60)};
  Argv argv = {"/usr/bin/timeout", "120"};
  argv.insert(argv.end(), sleeper.begin(), sleeper.end());
  Result r = process::Run(argv, {.timeout_ms = 300});
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_EQ(r.exit_code, -1);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(WaitFor([&] { return !ProcessAlive(sleeper); }));
}

// ---- asynchronous ----

TEST(ProcessAsyncTest, CompletesOnTheLoopWithOutputAndInput) {
  std::optional<Result> echo, cat, zeros;
  process::RunAsync({"/bin/echo", "a $b"}, {}, [&](Result r) { echo = std::move(r); });
  process::RunAsync({"/bin/cat"}, {.input = "from us"}, [&](Result r) { cat = std::move(r); });
  process::RunId id = process::RunAsync({"/usr/bin/head", "-c", "1000000", "/dev/zero"}, {},
                                        [&](Result r) { zeros = std::move(r); });
  EXPECT_TRUE(process::Running(id));
  EXPECT_FALSE(zeros);  // never inside the call
  ASSERT_TRUE(platform::RunLoopUntil([&] { return echo && cat && zeros; }, testsupport::kWaitMs));
  EXPECT_TRUE(echo->ok());
  EXPECT_EQ(echo->out, "a $b\n");
  EXPECT_EQ(cat->out, "from us");
  EXPECT_EQ(zeros->out.size(), 1000000u);
  EXPECT_FALSE(process::Running(id));
  EXPECT_FALSE(process::Cancel(id));
}

TEST(ProcessAsyncTest, ExitCodeAndStartFailureComeThroughTheCallback) {
  std::optional<Result> failed, missing;
  process::RunAsync({"/bin/ls", "/no/such/dorv"}, {}, [&](Result r) { failed = std::move(r); });
  process::RunAsync({"/no/such/program"}, {}, [&](Result r) { missing = std::move(r); });
  EXPECT_FALSE(missing);
  ASSERT_TRUE(platform::RunLoopUntil([&] { return failed && missing; }, testsupport::kWaitMs));
  EXPECT_TRUE(failed->started);
  EXPECT_EQ(failed->exit_code, 2);
  EXPECT_FALSE(failed->err.empty());
  EXPECT_FALSE(missing->started);
  EXPECT_FALSE(missing->start_error.empty());
}

TEST(ProcessAsyncTest, TimeOutFollowsTheSchedulerAndKillsTheGroup) {
  testsupport::VirtualClock clock;
  Argv sleeper = {"/bin/sleep", UniqueSeconds(61)};
  Argv argv = {"/usr/bin/timeout", "120"};
  argv.insert(argv.end(), sleeper.begin(), sleeper.end());
  std::optional<Result> result;
  process::RunAsync(argv, {.timeout_ms = 5000}, [&](Result r) { result = std::move(r); });
  ASSERT_TRUE(WaitFor([&] { return ProcessAlive(sleeper); }));
  clock.Advance(4999);
  EXPECT_FALSE(result);
  clock.Advance(1);
  ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
  EXPECT_TRUE(result->timed_out);
  EXPECT_EQ(result->signal, SIGKILL);
  EXPECT_TRUE(WaitFor([&] { return !ProcessAlive(sleeper); }));
}

TEST(ProcessAsyncTest, CancelKillsAndTheCallbackNeverRuns) {
  Argv sleeper = {"/bin/sleep", UniqueSeconds(62)};
  int calls = 0;
  process::RunId id = process::RunAsync(sleeper, {}, [&](Result) { ++calls; });
  ASSERT_TRUE(WaitFor([&] { return ProcessAlive(sleeper); }));
  EXPECT_TRUE(process::Cancel(id));
  EXPECT_FALSE(process::Running(id));
  EXPECT_FALSE(process::Cancel(id));

  // Cancelled before the start failure was reported: that report never comes either.
  process::RunId missing = process::RunAsync({"/no/such/program"}, {}, [&](Result) { ++calls; });
  EXPECT_TRUE(process::Cancel(missing));

  // An owned run is cancelled with its owner.
  Argv owned_sleeper = {"/bin/sleep", UniqueSeconds(63)};
  {
    process::Task task;
    task.Start(owned_sleeper, {}, [&](Result) { ++calls; });
    EXPECT_TRUE(task.Running());
  }

  EXPECT_TRUE(WaitFor([&] { return !ProcessAlive(sleeper) && !ProcessAlive(owned_sleeper); }));
  // A later run completes after the cancelled ones would have.
  bool later = false;
  process::RunAsync({"/bin/true"}, {}, [&](Result) { later = true; });
  ASSERT_TRUE(WaitFor([&] { return later; }));
  EXPECT_EQ(calls, 0);
}

TEST(ProcessAsyncTest, ACallbackMayStartTheNextRun) {
  std::vector<std::string> outs;
  process::Task second;
  process::RunAsync({"/bin/echo", "one"}, {}, [&](Result r) {
    outs.push_back(r.out);
    second.Start({"/bin/echo", "two"}, {}, [&](Result r2) { outs.push_back(r2.out); });
  });
  ASSERT_TRUE(platform::RunLoopUntil([&] { return outs.size() == 2; }, testsupport::kWaitMs));
  EXPECT_EQ(outs, (std::vector<std::string>{"one\n", "two\n"}));
}

// ---- detached ----

TEST(ProcessDetachedTest, TheChildIsNotOursAndHasItsOwnSession) {
  Argv sleeper = {"/bin/sleep", UniqueSeconds(64)};
  process::Detached started = process::StartDetached(sleeper);
  ASSERT_TRUE(started) << started.error;
  ASSERT_GT(started.pid, 0);
  auto [ppid, session] = ParentAndSession(started.pid);
  EXPECT_NE(ppid, getpid());
  EXPECT_EQ(session, started.pid);
  // The start returns once the program's files are closed by its exec, a moment
  // before the kernel gives it its arguments: what the process shows may lag.
  EXPECT_TRUE(WaitFor([&] { return ProcessAlive(sleeper); }));
  kill(started.pid, SIGKILL);

  process::Detached missing = process::StartDetached({"/no/such/program"});
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.error.empty());
  EXPECT_FALSE(process::StartDetached({}));
}

}  // namespace

#pragma once
// Running other programs, always by argument vector and never through a shell.
// argv[0] is a path, or a bare name looked up in PATH.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::process {

struct Options {
  // Text fed to standard input, which is then closed; without it the child reads /dev/null.
  std::optional<std::string> input;
  // Working folder of the child; empty keeps ours.
  std::filesystem::path working_folder;
  // Variables added to (or replacing those of) our environment.
  std::map<std::string, std::string> environment;
  // After this many milliseconds the child and its process group are killed;
  // 0 or less waits for ever. Asynchronous runs count it on the scheduler of
  // loop.h, so under the virtual clock it follows virtual time.
  int timeout_ms = 30000;
};

struct Result {
  bool started = false;
  std::string start_error;  // why it could not start (missing program, bad folder, ...)
  int exit_code = -1;       // the exit status; -1 when it ended by a signal or never ran
  int signal = 0;           // the signal that ended it, 0 when it exited
  bool timed_out = false;   // killed because the time-out passed
  std::string out;          // standard output, all of it, as bytes
  std::string err;          // standard error
  // Started, ended on its own in time, and exited with 0.
  bool ok() const { return started && !timed_out && exit_code == 0; }
};

// Runs a program and waits for it (blocking the caller). Both output pipes are
// read together, so output of any size cannot dead-lock. The run ends when the
// child has exited and its output is closed, or when the time-out passes.
Result Run(const std::vector<std::string>& argv, const Options& options = {});

using RunId = std::uint64_t;  // 0 is never a live run
using Callback = std::function<void(Result)>;

// Starts a program and returns at once; done runs on the GLib main loop (through
// Guard) with the result, exactly once unless the run is cancelled first.
// A program that cannot start is reported to done as well, on a later turn of the loop.
RunId RunAsync(const std::vector<std::string>& argv, const Options& options, Callback done);
// Kills the run's process group and drops its callback, which then never runs.
// False when it already finished or never existed.
bool Cancel(RunId id);
bool Running(RunId id);
// Whether the run could not start at all, while its report to done is still to come.
bool FailedToStart(RunId id);

// An asynchronous run owned by an object: starting again cancels the previous
// run, and destruction cancels, so the callback never outlives its owner.
class Task {
 public:
  Task() = default;
  ~Task() { Cancel(); }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  void Start(const std::vector<std::string>& argv, const Options& options, Callback done);
  void Cancel();
  bool Running() const;

 private:
  RunId id_ = 0;
};

struct Detached {
  bool started = false;
  int pid = 0;
  std::string error;
  explicit operator bool() const { return started; }
};

// Starts a program that outlives us (a relaunch, an opener): in a session of
// its own, not our child, with standard streams on /dev/null. Uses the working
// folder and environment of options; input and time-out do not apply.
Detached StartDetached(const std::vector<std::string>& argv, const Options& options = {});

}  // namespace platform::process

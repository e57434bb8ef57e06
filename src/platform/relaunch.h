#pragma once
// Starting the program again (after a change of language). The new process is
// a single instance over D-Bus, so it must not register before the old one is
// gone: the old process passes its pid and the name of its connection to the
// bus, and main() of the new one waits until both have gone.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform::relaunch {

inline constexpr char kAfterPidVariable[] = "DORV_RELAUNCH_AFTER_PID";
inline constexpr char kAfterBusNameVariable[] = "DORV_RELAUNCH_AFTER_BUS_NAME";

// The running program's own executable (/proc/self/exe); empty when unknown.
std::filesystem::path OwnExecutable();
// The path the program was started by, links left as they are (a link in
// ~/.local/bin, the install's own name), when it names the running program;
// else OwnExecutable(). An update that swaps what the path leads to keeps it good.
std::filesystem::path StableExecutable();

struct Command {
  std::vector<std::string> argv;
  std::map<std::string, std::string> environment;
};

// The program at exe, with no arguments, told to wait for the process pid
// and, once this program has registered on the session bus, for its connection there.
Command CommandFor(const std::filesystem::path& exe, int pid);

// Starts this program again (by StableExecutable), detached, told to wait for this process.
// False when it could not be started.
bool StartAgain();

// For main(), before the application registers: when this process was started
// by StartAgain, waits until the process that started it has ended and the bus
// has dropped its connection, at most max_ms milliseconds. Clears the variables
// so that our own children do not see them. False when that process still runs
// or still holds its names at the end: this one must not start then, or it
// would hand its launch over to a program that is quitting.
bool WaitForPredecessor(int max_ms = 60000);
// Whether this run was started by the program itself (StartAgain or an update).
bool StartedByRelaunch();

// Whether the process still runs (a zombie counts as ended).
bool ProcessAlive(int pid);

namespace testing {
void SetStartedByRelaunch(bool started);
}  // namespace testing

}  // namespace platform::relaunch

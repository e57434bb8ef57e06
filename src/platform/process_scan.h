#pragma once
// The processes of this user seen through /proc: how this process was
// launched, and which processes were launched from a given folder. A program
// started through a symbolic link keeps the link's path as its argv[0], which
// is what tells a web app's process from the browser's.

#include <filesystem>
#include <string>
#include <vector>

namespace platform::process_scan {

// argv[0] of this process made absolute (against the working folder); empty
// when it cannot be read or names no path (a bare name found through PATH).
std::filesystem::path OwnLaunchPath();

// The processes (other than this one) whose argv[0] lies inside folder.
std::vector<int> LaunchedFrom(const std::filesystem::path& folder);

// The processes (other than this one) running a program of folder: its
// executable lies there, or, for a script run by an interpreter from
// elsewhere, the script its first or second argument names lies in folder or
// in one of also (links leading there, as they were given).
std::vector<int> RunningFrom(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& also = {});

// The processes descended from any of pids (children, theirs, ...), as they
// are now: once a process has ended, its children belong to another.
std::vector<int> DescendantsOf(const std::vector<int>& pids);

// The fields of /proc/<pid>/stat after the command's name, its state first
// (field 3 of proc(5) at index 0); empty when unreadable.
std::vector<std::string> StatFields(int pid);

// Asks the process to end (SIGTERM); false when it could not be signalled.
bool Terminate(int pid);
// Waits until every one of the processes has ended, at most max_ms
// milliseconds; true when they all have.
bool WaitForEnd(const std::vector<int>& pids, int max_ms);

}  // namespace platform::process_scan

#include "platform/process_scan.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "platform/relaunch.h"

namespace platform::process_scan {
namespace {

namespace fs = std::filesystem;

// argv[0] of a process, as it was given; empty when unreadable.
std::string FirstArgument(const fs::path& proc_entry) {
  std::ifstream in(proc_entry / "cmdline", std::ios::binary);
  if (!in) return "";
  std::string first;
  std::getline(in, first, '\0');
  return first;
}

bool Inside(const fs::path& path, const fs::path& folder) {
  const std::string p = path.lexically_normal().string();
  std::string f = folder.lexically_normal().string();
  if (f.empty()) return false;
  if (f.back() != '/') f += '/';
  return p.compare(0, f.size(), f) == 0;
}

// The pids listed in /proc.
std::vector<int> AllProcesses() {
  std::vector<int> pids;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
      continue;
    try {
      pids.push_back(std::stoi(name));
    } catch (...) {
    }
  }
  return pids;
}

// The parent of a process; 0 when unreadable.
int ParentOf(int pid) {
  const std::vector<std::string> fields = StatFields(pid);
  if (fields.size() < 2) return 0;
  try {
    return std::stoi(fields[1]);
  } catch (...) {
    return 0;
  }
}

}  // namespace

fs::path OwnLaunchPath() {
  const std::string first = FirstArgument("/proc/self");
  if (first.find('/') == std::string::npos) return {};
  std::error_code ec;
  fs::path absolute = fs::absolute(first, ec);
  return ec ? fs::path() : absolute.lexically_normal();
}

std::vector<int> LaunchedFrom(const fs::path& folder) {
  std::vector<int> pids;
  const int self = static_cast<int>(getpid());
  for (int pid : AllProcesses()) {
    if (pid == self) continue;
    const std::string first = FirstArgument("/proc/" + std::to_string(pid));
    if (!first.empty() && first[0] == '/' && Inside(first, folder)) pids.push_back(pid);
  }
  return pids;
}

std::vector<int> RunningFrom(const fs::path& folder, const std::vector<fs::path>& also) {
  std::vector<int> pids;
  const int self = static_cast<int>(getpid());
  for (int pid : AllProcesses()) {
    if (pid == self) continue;
    const fs::path entry = "/proc/" + std::to_string(pid);
    std::error_code ec;
    const fs::path program = fs::read_symlink(entry / "exe", ec);
    if (ec) continue;
    if (Inside(program, folder)) {
      pids.push_back(pid);
      continue;
    }
    // A script: its interpreter from elsewhere is the executable and its
    // first argument, the script the second. A program of another folder
    // started through a link (its first argument) is not one.
    std::ifstream in(entry / "cmdline", std::ios::binary);
    std::string first, script;
    if (!std::getline(in, first, '\0') || !std::getline(in, script, '\0') || script.empty() || script[0] != '/')
      continue;
    auto in_ours = [&](const std::string& path) {
      return Inside(path, folder) ||
             std::any_of(also.begin(), also.end(), [&](const fs::path& link) { return Inside(path, link); });
    };
    if (!in_ours(first) && in_ours(script)) pids.push_back(pid);
  }
  return pids;
}

std::vector<int> DescendantsOf(const std::vector<int>& pids) {
  std::multimap<int, int> children;
  for (int pid : AllProcesses()) children.emplace(ParentOf(pid), pid);
  std::vector<int> found;
  std::vector<int> next = pids;
  while (!next.empty()) {
    const int parent = next.back();
    next.pop_back();
    for (auto [it, end] = children.equal_range(parent); it != end; ++it) {
      if (std::find(found.begin(), found.end(), it->second) != found.end()) continue;
      found.push_back(it->second);
      next.push_back(it->second);
    }
  }
  return found;
}

std::vector<std::string> StatFields(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  // The name between the parentheses may itself hold spaces and parentheses.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream rest(line.substr(close + 1));
  return {std::istream_iterator<std::string>(rest), std::istream_iterator<std::string>()};
}

bool Terminate(int pid) { return pid > 0 && kill(pid, SIGTERM) == 0; }

bool WaitForEnd(const std::vector<int>& pids, int max_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
  for (;;) {
    if (std::none_of(pids.begin(), pids.end(), [](int pid) { return relaunch::ProcessAlive(pid); })) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace platform::process_scan

#include "platform/cpu_use.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/process_scan.h"

namespace platform {
namespace {

// utime and stime of the process (and cutime and cstime, its reaped children's), in clock ticks.
std::int64_t Ticks(const std::string& pid) {
  const std::vector<std::string> fields = process_scan::StatFields(std::stoi(pid));
  // Fields 14 to 17 of proc(5), counted from the state's 3.
  std::int64_t ticks = 0;
  for (std::size_t i = 11; i < fields.size() && i < 15; ++i) ticks += std::stoll(fields[i]);
  return ticks;
}

// The processes each thread of pid started that still run.
std::vector<std::string> Children(const std::string& pid) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + pid + "/task", ec)) {
    std::ifstream in(task.path() / "children");
    for (std::string child; in >> child;) out.push_back(child);
  }
  return out;
}

}  // namespace

std::int64_t ProgramCpuMs() {
  static const long per_second = sysconf(_SC_CLK_TCK);
  if (per_second <= 0) return 0;
  std::int64_t ticks = 0;
  std::vector<std::string> todo{std::to_string(getpid())};
  std::unordered_set<std::string> seen;
  while (!todo.empty()) {
    const std::string pid = todo.back();
    todo.pop_back();
    if (!seen.insert(pid).second) continue;
    ticks += Ticks(pid);
    for (std::string& child : Children(pid)) todo.push_back(std::move(child));
  }
  return ticks * 1000 / per_second;
}

}  // namespace platform

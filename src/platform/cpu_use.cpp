#include "platform/cpu_use.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

// utime, stime, cutime and cstime of /proc/<pid>/stat, in clock ticks.
std::int64_t Ticks(const std::string& pid, bool reaped_too) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string text;
  std::getline(in, text);
  // The command's name may hold spaces and parentheses: the fields start after its last ')'.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  std::int64_t ticks = 0;
  for (int i = 3; fields >> field && i <= 17; ++i) {
    if (i == 14 || i == 15 || (reaped_too && (i == 16 || i == 17))) ticks += std::stoll(field);
  }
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
    ticks += Ticks(pid, true);
    for (std::string& child : Children(pid)) todo.push_back(std::move(child));
  }
  return ticks * 1000 / per_second;
}

}  // namespace platform

#pragma once
// What several benchmarks share: a scratch profile and the process's memory.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings.h"

namespace bench {

// A fresh folder that holds the run's data and runtime folders, settings loaded.
inline std::filesystem::path ScratchProfile(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) std::abort();
  setenv("XDG_DATA_HOME", (std::filesystem::path(tmpl) / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", tmpl.c_str(), 1);
  Settings::Load();
  return std::filesystem::path(tmpl);
}

// A field of /proc/self/status in kB (VmRSS, VmHWM).
inline long StatusKB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  return 0;
}

// Forgets the process's peak resident size, so that the next reading of it is this run's own.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench

#include "platform/timeline.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

namespace platform::timeline {
namespace {

std::FILE* File() {
  static std::FILE* file = [] {
    const char* path = std::getenv("DORV_TIMELINE");
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  return file;
}

}  // namespace

bool On() { return File() != nullptr; }

void Note(const char* step) {
  std::FILE* file = File();
  if (!file) return;
  // The clock the benchmark's own watch of the screen reads.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(file, "%.3f %s\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6, step);
  std::fflush(file);
}

void NoteOnce(const char* step) {
  if (!On()) return;
  static std::set<std::string> noted;
  if (noted.insert(step).second) Note(step);
}

}  // namespace platform::timeline

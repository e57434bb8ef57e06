#include "platform/timeline.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

namespace platform::timeline {
namespace {

std::FILE*& File() {
  static std::FILE* file = [] {
    const char* path = std::getenv("DORV_TIMELINE");
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  return file;
}

std::set<std::string>& Noted() {
  static std::set<std::string> noted;
  return noted;
}

}  // namespace

bool On() { return File() != nullptr; }

void Note(const char* step) {
  std::FILE* file = File();
  if (!file) return;
  // The clock the benchmark's own watch of the screen reads.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // With a point before the fraction whatever the locale: the benchmark reads it back.
  char ms[32];
  const double at = now.tv_sec * 1e3 + now.tv_nsec / 1e6;
  const char* end = std::to_chars(ms, ms + sizeof ms, at, std::chars_format::fixed, 3).ptr;
  std::fprintf(file, "%.*s %s\n", static_cast<int>(end - ms), ms, step);
  std::fflush(file);
}

bool NoteOnce(const char* step) {
  if (!On() || !Noted().insert(step).second) return false;
  Note(step);
  return true;
}

void WriteToForTests(const std::string& path) {
  std::FILE*& file = File();
  if (file) std::fclose(file);
  file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  Noted().clear();
}

}  // namespace platform::timeline

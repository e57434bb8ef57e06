#include "support/comma_locale.h"

#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <vector>

extern char** environ;

namespace testsupport {
namespace {

bool WritesComma() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2f", 1.25);
  return std::string(buf) == "1,25";
}

bool TryLocale(const char* name) {
  if (!std::setlocale(LC_NUMERIC, name) || !WritesComma()) {
    std::setlocale(LC_NUMERIC, "C");
    return false;
  }
  try {
    std::locale::global(std::locale(std::locale::classic(), std::locale(name), std::locale::numeric));
  } catch (...) {
  }
  std::setlocale(LC_NUMERIC, name);  // locale::global resets the C locale
  return true;
}

bool Compile(const std::filesystem::path& folder, const char* input, const char* name) {
  std::string out = (folder / name).string();
  std::vector<const char*> argv = {"localedef", "-i", input, "-f", "UTF-8", out.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv.data()), environ) != 0)
    return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string UseCommaDecimalLocale(const std::filesystem::path& scratch) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (TryLocale(name)) return name;
  std::filesystem::path folder = scratch / "locales";
  std::filesystem::create_directories(folder);
  if (!Compile(folder, "de_DE", "de_DE.UTF-8")) return "";
  setenv("LOCPATH", folder.c_str(), 1);
  return TryLocale("de_DE.UTF-8") ? "de_DE.UTF-8" : "";
}

void UseClassicLocale() {
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
}

CommaLocale::CommaLocale(const std::filesystem::path& scratch)
    : before_c_(std::setlocale(LC_ALL, nullptr)), name_(UseCommaDecimalLocale(scratch)) {}

CommaLocale::~CommaLocale() {
  std::locale::global(before_);
  std::setlocale(LC_ALL, before_c_.c_str());
}

}  // namespace testsupport

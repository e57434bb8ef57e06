#include "platform/shared_library.h"

#include <dlfcn.h>

#include <set>
#include <string>

namespace platform {

namespace {

std::mutex hidden_mutex;
std::set<std::string>& Hidden() {
  static std::set<std::string> hidden;
  return hidden;
}

}  // namespace

std::optional<SharedLibrary> SharedLibrary::Open(const char* soname) {
  if (LibraryHidden(soname)) return std::nullopt;
  // Local: the names stay ours to look up and cannot shadow another library's.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return std::nullopt;
  return SharedLibrary(handle);
}

void* SharedLibrary::Address(const char* name) const { return dlsym(handle_, name); }

void* SharedLibrary::GlobalAddress(const char* name) { return dlsym(RTLD_DEFAULT, name); }

void HideLibraryForTests(const char* soname, bool hidden) {
  std::lock_guard lock(hidden_mutex);
  if (hidden) Hidden().insert(soname);
  else Hidden().erase(soname);
}

bool LibraryHidden(const char* soname) {
  std::lock_guard lock(hidden_mutex);
  return !Hidden().empty() && Hidden().count(soname) != 0;
}

}  // namespace platform

#pragma once
// Libraries that only a rarely used feature needs (reading PDFs, property
// lists, update packages, QR codes, the session password check) are opened when that feature first runs
// rather than linked at start, so that the program's start does not pay for
// loading them. Platform-internal: only src/platform/*.cpp include this
// header.

#include <mutex>
#include <optional>

namespace platform {

class SharedLibrary {
 public:
  // The library opened by its soname; nothing when it is missing (or hidden
  // by a test). Opened libraries stay loaded for the life of the program.
  static std::optional<SharedLibrary> Open(const char* soname);

  // Points fn at the library's function name; false when it has none.
  template <typename F>
  bool Find(const char* name, F& fn) const {
    fn = reinterpret_cast<F>(Address(name));
    return fn != nullptr;
  }
  // As Find, but a definition loaded ahead of the library (LD_PRELOAD) wins, as it would over a
  // linked call: wrappers such as a test's own PAM stack reach the program that way.
  template <typename F>
  bool FindAsLinked(const char* name, F& fn) const {
    fn = reinterpret_cast<F>(GlobalAddress(name));
    return fn != nullptr || Find(name, fn);
  }

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* Address(const char* name) const;
  static void* GlobalAddress(const char* name);
  void* handle_;
};

// Tests: while hidden, a library counts as missing for every loader below.
void HideLibraryForTests(const char* soname, bool hidden);
bool LibraryHidden(const char* soname);

// The functions a feature needs from soname, resolved once at first use;
// nullptr when the library or one of the functions is missing. resolve fills
// the table from the library and says whether it found everything.
template <typename Functions>
const Functions* LoadFunctions(const char* soname, bool (*resolve)(const SharedLibrary&, Functions&)) {
  if (LibraryHidden(soname)) return nullptr;
  static std::once_flag once;
  static std::optional<Functions> loaded;
  std::call_once(once, [&] {
    const std::optional<SharedLibrary> library = SharedLibrary::Open(soname);
    Functions functions{};
    if (library && resolve(*library, functions)) loaded = functions;
  });
  return loaded ? &*loaded : nullptr;
}

}  // namespace platform

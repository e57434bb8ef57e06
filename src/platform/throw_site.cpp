#include "platform/throw_site.h"

#include <dlfcn.h>
#include <execinfo.h>

namespace std {
class type_info;
}

namespace platform {
namespace {
thread_local ThrowSite tLastThrow;
}
const ThrowSite& LastThrowSite() { return tLastThrow; }
}  // namespace platform

// Every throw in the program passes here first: note where it came from, then
// hand over to the C++ runtime's own throw.
extern "C" [[noreturn]] void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
  using RealThrow = void (*)(void*, std::type_info*, void (*)(void*));
  static RealThrow real = reinterpret_cast<RealThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  platform::ThrowSite& site = platform::tLastThrow;
  site.object = object;
  site.count = backtrace(site.frames, platform::kMaxThrowFrames);
  real(object, type, destructor);
  __builtin_unreachable();
}

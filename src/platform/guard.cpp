#include "platform/guard.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace platform {
namespace {

ErrorHook& Hook() {
  static ErrorHook hook;
  return hook;
}

std::string Demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

std::string CurrentExceptionType() {
  const std::type_info* t = abi::__cxa_current_exception_type();
  return t ? Demangle(t->name()) : std::string("unknown");
}

}  // namespace

void SetErrorHook(ErrorHook hook) { Hook() = std::move(hook); }

void ReportError(const CaughtError& error) noexcept {
  try {
    if (Hook()) {
      Hook()(error);
      return;
    }
  } catch (...) {
    // A failing hook must not take the program down; fall through to stderr.
  }
  std::fprintf(stderr, "dorv-web: %s in %s: %s\n", error.type.c_str(), error.where.c_str(),
               error.message.c_str());
}

bool Guard(const char* where, const std::function<void()>& fn) noexcept {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    ReportError({CurrentExceptionType(), e.what(), where ? where : ""});
  } catch (...) {
    ReportError({CurrentExceptionType(), "", where ? where : ""});
  }
  return false;
}

}  // namespace platform

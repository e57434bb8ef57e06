#include "platform/guard.h"

#include "platform/throw_site.h"

#include <cxxabi.h>
#include <execinfo.h>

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

// "binary(mangled+0x1f) [0x...]" becomes "binary(demangled+0x1f) [0x...]".
std::string FrameText(const char* symbol) {
  std::string text = symbol;
  auto open = text.find('(');
  auto plus = text.find('+', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
  std::string mangled = text.substr(open + 1, plus - open - 1);
  return text.substr(0, open + 1) + Demangle(mangled.c_str()) + text.substr(plus);
}

std::vector<std::string> ThrowStack() {
  std::vector<std::string> out;
  // Only the stack of the exception being handled; a nested throw and catch
  // inside the handler would have replaced it.
  std::exception_ptr current = std::current_exception();
  const void* object = nullptr;
  if (current) {
    // libstdc++'s exception_ptr holds the thrown object's address first.
    object = *reinterpret_cast<void* const*>(&current);
  }
  const ThrowSite& site = LastThrowSite();
  if (!object || object != site.object || site.count <= 0) return out;
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(site.frames, site.count), std::free);
  if (!symbols) return out;
  // Frame 0 is the throw hook itself.
  for (int i = 1; i < site.count; ++i) out.push_back(FrameText(symbols.get()[i]));
  return out;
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
    CaughtError error{CurrentExceptionType(), e.what(), where ? where : "", {}};
    try {
      error.stack = ThrowStack();
    } catch (...) {
    }
    ReportError(error);
  } catch (...) {
    CaughtError error{CurrentExceptionType(), "", where ? where : "", {}};
    try {
      error.stack = ThrowStack();
    } catch (...) {
    }
    ReportError(error);
  }
  return false;
}

}  // namespace platform

#pragma once
// Every callback from GLib, GTK or WebKit into our code runs through Guard:
// an exception is handed to the error hook and the program goes on.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct CaughtError {
  std::string type;     // demangled exception type, or "unknown"
  std::string message;  // what(), or empty
  std::string where;    // the callback that threw
  // The call stack where the exception was thrown, innermost first, one
  // frame a line of text; empty when it could not be read.
  std::vector<std::string> stack;
};

using ErrorHook = std::function<void(const CaughtError&)>;

// Replaces the hook; the default one writes to standard error.
void SetErrorHook(ErrorHook hook);

// Hands one caught error to the hook (never throws).
void ReportError(const CaughtError& error) noexcept;

// Runs fn, catching everything it throws. Returns true when it finished normally.
bool Guard(const char* where, const std::function<void()>& fn) noexcept;

// Runs fn and returns its value, or fallback when it threw.
template <class R, class F>
R GuardValue(const char* where, R fallback, F&& fn) noexcept {
  R result = fallback;
  Guard(where, [&] { result = std::forward<F>(fn)(); });
  return result;
}

}  // namespace platform

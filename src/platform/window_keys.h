#pragma once
// Keys pressed in a window, heard before its views get them: a dialog's
// Return and Escape. Held by the window's owner for as long as the window
// lives; OnKeyDown runs through platform::Guard and returns true when it took
// the key.

#include <functional>
#include <memory>

#include "platform/input.h"

namespace platform {

class Window;

class WindowKeys {
 public:
  explicit WindowKeys(Window& window);
  ~WindowKeys();
  WindowKeys(const WindowKeys&) = delete;
  WindowKeys& operator=(const WindowKeys&) = delete;

  std::function<bool(const KeyEvent&)> OnKeyDown;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct WindowKeysEvents;
};

}  // namespace platform

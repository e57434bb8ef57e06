#pragma once
// Keys typed while a window has the focus, seen before the focused control
// sees them: for the Escape, Return and arrow keys of card windows. The
// handler runs through platform::Guard; answering true consumes the key.

#include <functional>
#include <memory>

#include "platform/input.h"

namespace platform {

class Window;

class WindowKeys {
 public:
  // Listens to the window's keys until destroyed; the window must outlive it.
  WindowKeys(Window& window, std::function<bool(const KeyEvent&)> handler);
  ~WindowKeys();
  WindowKeys(const WindowKeys&) = delete;
  WindowKeys& operator=(const WindowKeys&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct WindowKeysEvents;
};

}  // namespace platform

#pragma once
// Watches a window that may delete itself once closed: the test asks through
// the window's life token, never through a pointer to a deleted object.

#include <memory>

#include "platform/window.h"

namespace testsupport {

class WindowWatch {
 public:
  explicit WindowWatch(const platform::Window* window) : window_(window), life_(window->LifeToken()) {}

  bool Gone() const { return life_.expired(); }
  // Closed, or already gone.
  bool Closed() const { return Gone() || window_->IsClosed(); }

 private:
  const platform::Window* window_;
  std::weak_ptr<char> life_;
};

}  // namespace testsupport

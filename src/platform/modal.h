#pragma once
// A window of ours run as a modal dialog: not resizable, above the others,
// taking the input until it closes. Tests stand in for the person with a hook.

#include <functional>

namespace platform {

class Window;

namespace modal {

// Keys the dialog answers wherever the focus is; unset ones go on to the focused control.
struct Keys {
  std::function<void()> on_return;  // Return or Enter
  std::function<void()> on_escape;
};

// Shows the window centred as a modal dialog and returns once it is closed.
void Run(Window& window, const Keys& keys = {});
// The same as a child of parent (kept above it, centred on it) when there is one.
void RunOver(Window& window, Window* parent, const Keys& keys = {});

namespace testing {
// While set, Run calls the hook with the window (shown) instead of waiting for a person.
void SetHook(std::function<void(Window&)> hook);
}  // namespace testing

}  // namespace modal
}  // namespace platform

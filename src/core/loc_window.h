#pragma once
// Loc::Window for the program's own windows: their title and the fixed texts
// and tooltips of the controls placed in them.

#include <cstddef>
#include <string>
#include <vector>

#include "core/loc.h"
#include "platform/window_controls.h"

namespace platform {
class Window;
}

namespace Loc {

// A platform window seen as Loc::Window sees windows. The controls are the
// ones placed when it is made.
class PlatformWindow : public TranslatableWindow {
 public:
  explicit PlatformWindow(platform::Window& window);
  std::string Title() const override;
  void SetTitle(const std::string& title) override;
  std::size_t ControlCount() const override;
  Kind ControlKind(std::size_t index) const override;
  std::string FixedText(std::size_t index) const override;
  void SetFixedText(std::size_t index, const std::string& text) override;
  std::string Tooltip(std::size_t index) const override;
  void SetTooltip(std::size_t index, const std::string& text) override;

 private:
  platform::Window& window_;
  std::vector<platform::ControlHandle> controls_;
};

// Translates the window's title and its controls' fixed texts and tooltips.
void Window(platform::Window& window);

}  // namespace Loc

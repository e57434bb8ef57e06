/*
 * Lets the translation in Loc work on a platform window. The free function Window wraps the window
 * in a short-lived PlatformWindow, which passes each call on to the window itself or to the
 * control handle at the given index.
 */
#include "core/loc_window.h"

#include "platform/window.h"

namespace Loc {

PlatformWindow::PlatformWindow(platform::Window& window)
    : window_(window), controls_(platform::ControlsOf(window)) {}

std::string PlatformWindow::Title() const { return window_.Title(); }

void PlatformWindow::SetTitle(const std::string& title) { window_.SetTitle(title); }

std::size_t PlatformWindow::ControlCount() const { return controls_.size(); }

// The index is not checked here and must be below ControlCount. Kinds without a case become Other,
// so their text is left alone.
TranslatableWindow::Kind PlatformWindow::ControlKind(std::size_t index) const {
  switch (controls_[index].Kind()) {
    case platform::ControlKind::PushButton:
      return Kind::PushButton;
    case platform::ControlKind::CheckBox:
      return Kind::CheckBox;
    case platform::ControlKind::Label:
      return Kind::Label;
    case platform::ControlKind::TextField:
      return Kind::TextField;
    default:
      return Kind::Other;
  }
}

std::string PlatformWindow::FixedText(std::size_t index) const { return controls_[index].FixedText(); }

void PlatformWindow::SetFixedText(std::size_t index, const std::string& text) {
  controls_[index].SetFixedText(text);
}

std::string PlatformWindow::Tooltip(std::size_t index) const { return controls_[index].Tooltip(); }

void PlatformWindow::SetTooltip(std::size_t index, const std::string& text) {
  controls_[index].SetTooltip(text);
}

void Window(platform::Window& window) {
  PlatformWindow adapter(window);
  // Passing a pointer selects the TranslatableWindow overload, which does the work, and not this
  // function again.
  Window(&adapter);
}

}  // namespace Loc

#pragma once
// The views placed in a window, described neutrally (kind, fixed text,
// tooltip), for code that walks a window's controls without knowing them:
// translation of a window's texts, checks of a window's design.

#include <string>
#include <vector>

namespace platform {

class View;
class Window;

enum class ControlKind { Canvas, TextField, PushButton, CheckBox, Label, WebView, Other };

class ControlHandle {
 public:
  explicit ControlHandle(View& view) : view_(&view) {}
  View& view() const { return *view_; }
  ControlKind Kind() const;
  // A push button's or check box's caption, a label's text, a text field's
  // placeholder (never what it holds); empty for the other kinds, whose
  // SetFixedText does nothing.
  std::string FixedText() const;
  void SetFixedText(const std::string& text) const;
  std::string Tooltip() const;
  void SetTooltip(const std::string& text) const;

 private:
  View* view_;
};

// The views placed in the window's content area, back to front (the order
// they were placed in, after any BringToFront).
std::vector<ControlHandle> ControlsOf(const Window& window);

}  // namespace platform

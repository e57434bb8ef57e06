#pragma once
// Mouse and keyboard events as canvases and text fields hand them to their owners.

#include <string>

namespace platform {

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool super = false;  // the logo key
  bool operator==(const Modifiers&) const = default;
};

struct MouseEvent {
  // In the view's own coordinates (origin top left, logical pixels); a press
  // that was claimed keeps reporting outside the view, with negative or large values.
  int x = 0;
  int y = 0;
  int button = 0;  // 1 primary, 2 middle, 3 secondary; 0 for moves
  int clicks = 1;  // 2 for the second press of a double click, and so on
  Modifiers modifiers;
  // The same point in the window's content area (where views are placed),
  // taken from the pointer's place on the screen: right also while the
  // program moves the view under a held press.
  int window_x = 0;
  int window_y = 0;
  // The press that opens a context menu: the secondary button, or the primary with Ctrl.
  bool IsContextual() const { return button == 3 || (button == 1 && modifiers.ctrl); }
};

struct WheelEvent {
  int x = 0;
  int y = 0;
  // Whole steps, positive downward and rightward.
  int delta_x = 0;
  int delta_y = 0;
  Modifiers modifiers;
};

struct KeyEvent {
  // The key's name: "Return", "KP_Enter", "Escape", "Tab", "ISO_Left_Tab", "Up",
  // "BackSpace", "a", "A", "F5" ...
  std::string key;
  // The character the key types (UTF-8), empty for keys that type none.
  std::string text;
  Modifiers modifiers;
};

}  // namespace platform

#pragma once
// Positions and sizes in logical pixels (GTK's units; the screen's scale
// factor is applied below us).

namespace platform {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
  Size size() const { return {width, height}; }
};

}  // namespace platform

#pragma once
// Real pointer and keyboard input for display tests: xdotool sends it through
// the X server's test extension, so it arrives as a user's would.

#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/view.h"

namespace testinput {

inline bool Xdo(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  return platform::process::Run(args).ok();
}

// Moves the pointer to (x, y) in the view's own coordinates.
inline bool MoveTo(const platform::View& view, int x, int y) {
  platform::Rect s = view.ScreenFrame();
  return Xdo({"mousemove", "--sync", std::to_string(s.x + x), std::to_string(s.y + y)});
}

inline bool ClickAt(const platform::View& view, int x, int y, int button = 1) {
  return MoveTo(view, x, y) && Xdo({"click", std::to_string(button)});
}

}  // namespace testinput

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

// The view has been laid out on the screen at its frame's size: a view just
// shown has no place there until the toolkit's next layout pass.
inline bool OnScreen(const platform::View& view) {
  const platform::Rect frame = view.Frame(), screen = view.ScreenFrame();
  return screen.width == frame.width && screen.height == frame.height;
}

// Moves the pointer to (x, y) on the screen and waits until it is there.
// xdotool's --sync waits for the pointer to leave where it was, so a move to
// where it already is would wait out xdotool's own 15 s: that one is skipped.
// (MoveTo keeps the wait: a test that clicks one place again and again would
// otherwise make double clicks of its clicks.)
inline bool MovePointerTo(int x, int y) {
  const std::string at = platform::process::Run({"xdotool", "getmouselocation", "--shell"}).out;
  if (at.rfind("X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n", 0) == 0) return true;
  return Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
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

#pragma once
// Real pointer and keyboard input for display tests: xdotool sends it through
// the X server's test extension, so it arrives as a user's would.

#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/view.h"
#include "support/waits.h"
#include "support/x_clock.h"

namespace testinput {

// The X server's time of the last press this process sent (0 before any).
inline unsigned long& LastPressTime() {
  static unsigned long time = 0;
  return time;
}

inline bool Xdo(std::vector<std::string> args) {
  const bool presses = !args.empty() && (args[0] == "click" || args[0] == "mousedown");
  args.insert(args.begin(), "xdotool");
  const bool ok = platform::process::Run(args).ok();
  // xdotool has made its round trip before it ends, so the server has stamped the press by now.
  if (presses) LastPressTime() = testsupport::XServerTime();
  return ok;
}

// The view has been laid out on the screen at its frame's size: a view just
// shown has no place there until the toolkit's next layout pass.
inline bool OnScreen(const platform::View& view) {
  const platform::Rect frame = view.Frame(), screen = view.ScreenFrame();
  return screen.width == frame.width && screen.height == frame.height;
}

// Waits until the server's clock, which stamps the presses, is more than ms
// past the last press: a press before then would join it as a double (or,
// within twice the double-click time, a triple) click.
inline bool PastLastPress(int ms) {
  if (LastPressTime() == 0) return true;
  const unsigned long apart = LastPressTime() + static_cast<unsigned long>(ms);
  return testsupport::PollUntil([&] { return testsupport::XServerTime() > apart; });
}

// Moves the pointer to (x, y) on the screen and waits until it is there.
// xdotool's --sync waits for the pointer to leave where it was, so a move to
// where it already is would wait out xdotool's own 15 s: that one is not sent.
// A press there now could make a double click of the last one: the move
// returns once that time is past.
inline bool MovePointerTo(int x, int y) {
  const std::string at = platform::process::Run({"xdotool", "getmouselocation", "--shell"}).out;
  if (at.rfind("X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n", 0) != 0)
    return Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
  return PastLastPress(testsupport::DoubleClickMs());
}

// Moves the pointer to (x, y) in the view's own coordinates.
inline bool MoveTo(const platform::View& view, int x, int y) {
  platform::Rect s = view.ScreenFrame();
  return MovePointerTo(s.x + x, s.y + y);
}

inline bool ClickAt(const platform::View& view, int x, int y, int button = 1) {
  return MoveTo(view, x, y) && Xdo({"click", std::to_string(button)});
}

}  // namespace testinput

// A window moved by the mouse from a press on one of its canvases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/window.h"
#include "pointer_input.h"
#include "support/display.h"

namespace {

using testinput::MoveTo;
using testinput::Xdo;

class WindowDragInputTest : public testsupport::DisplayTest {
 protected:
  // The screen leaves room for the whole drag: a 400x300 window going from 100,100 to 250,200 ends
  // at 650,500, well inside 1200x900.
  WindowDragInputTest() : DisplayTest("1200x900x24") {}
};

TEST_F(WindowDragInputTest, ThePressedCanvasMovesTheWindowAndThenSeesPlainMovesAgain) {
  auto window = std::make_unique<platform::Window>();
  window->Move(100, 100);
  window->Resize(400, 300);
  platform::Canvas strip;
  std::vector<std::string> log;
  // The move begins inside the press handler, while the button is still down; "down" is logged
  // first, so the test can tell that the press has arrived.
  strip.OnMouseDown = [&](const platform::MouseEvent&) {
    log.push_back("down");
    window->BeginMoveDrag();
    return true;
  };
  strip.OnMouseDrag = [&](const platform::MouseEvent&) { log.push_back("drag"); };
  strip.OnMouseUp = [&](const platform::MouseEvent&) { log.push_back("up"); };
  strip.OnMouseMove = [&](const platform::MouseEvent& e) {
    log.push_back("move " + std::to_string(e.x) + "," + std::to_string(e.y));
  };
  strip.PlaceIn(*window, {0, 0, 400, 40});
  window->Present();
  ASSERT_TRUE(WaitUntil([&] { return window->IsVisible() && window->Frame().x == 100; }));
  // Taken before the drag as the fixed origin for the pointer targets and the expected end
  // position.
  const platform::Rect before = window->Frame();

  ASSERT_TRUE(MoveTo(strip, 200, 20));
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  // Motion sent before the press is handled would come too early to drag the window.
  ASSERT_TRUE(WaitUntil([&] { return !log.empty() && log.back() == "down"; }));
  // Targets are screen positions, since the strip itself travels with the window. The fifth step
  // is 150,100 from the press point, so the window must shift by just that much.
  for (int step = 1; step <= 5; ++step)
    ASSERT_TRUE(Xdo({"mousemove", "--sync", std::to_string(before.x + 200 + 30 * step),
                     std::to_string(before.y + 20 + 20 * step)}));
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return window->Frame().x == before.x + 150 && window->Frame().y == before.y + 100; }))
      << window->Frame().x << "," << window->Frame().y;

  // The release went to the move, not to the canvas: the next motion is a plain move.
  log.clear();
  ASSERT_TRUE(MoveTo(strip, 50, 10));
  ASSERT_TRUE(WaitUntil([&] { return !log.empty() && log.back() == "move 50,10"; }));
  // A "drag" entry here would mean the canvas still believes the button is held.
  for (const std::string& entry : log) EXPECT_NE(entry, "drag");
}

}  // namespace

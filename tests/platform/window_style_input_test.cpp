// Real clicks on our own title bar and on cards, with a window manager on a
// display of the test's own: what the buttons, the title bar's free corner
// and a card's background do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/loop.h"
#include "platform/pointer_input.h"
#include "platform/window.h"
#include "platform/window_style.h"
#include "support/display.h"
#include "support/window_manager.h"
#include "support/x_clock.h"

namespace {

namespace WindowStyle = platform::WindowStyle;
using platform::Rect;
using platform::Size;
using testinput::ClickAt;
using testinput::Xdo;

class CountingWindow : public platform::Window {
 public:
  int asked = 0;
  bool Event_CloseRequest(bool) override {
    ++asked;
    return true;
  }
};

class WindowStyleInputTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(testsupport::UseManagedDisplay(&error, "1200x900x24")) << error;
    DisplayTest::SetUp();
  }
  void ShowAt(platform::Window& w, const Rect& frame) {
    w.SetFrame(frame);
    w.Show();
    ASSERT_TRUE(WaitUntil([&] {
      if (!w.IsActive()) w.Present();
      return w.IsActive() && w.Frame() == frame;
    })) << w.Frame().x
        << "," << w.Frame().y << " " << w.Frame().width << "x" << w.Frame().height;
  }
  // A press at (x, y) of the view, moved by (dx, dy) and let go. The window
  // and the window manager see each step before the next: this process runs
  // the window's events only between them.
  static bool DragFrom(const platform::View& view, int x, int y, int dx, int dy) {
    platform::Rect s = view.ScreenFrame();
    const int sx = s.x + x, sy = s.y + y;
    auto step = [](const std::vector<std::string>& args) {
      if (!Xdo(args)) return false;
      WaitUntil([] { return false; }, 150);
      return true;
    };
    if (!step({"mousemove", "--sync", std::to_string(sx), std::to_string(sy)}) || !step({"mousedown", "1"}))
      return false;
    for (int i = 1; i <= 4; ++i)
      if (!step({"mousemove", "--sync", std::to_string(sx + dx * i / 4), std::to_string(sy + dy * i / 4)}))
        return false;
    return step({"mouseup", "1"});
  }
};

TEST_F(WindowStyleInputTest, OurTitleBarsButtonsMaximiseMinimiseAndCloseAndItsCornerMovesTheWindow) {
  CountingWindow w;
  ASSERT_TRUE(WindowStyle::Apply(&w, true));
  platform::Canvas page;  // the window's content, right up to the top edge
  page.SetAnchors({true, true, true, true});
  page.PlaceIn(w, {0, 0, 500, 340});
  ShowAt(w, {100, 80, 500, 340});

  auto back_in_place = [&] { return !WindowStyle::IsZoomed(&w) && w.Frame() == Rect{100, 80, 500, 340}; };

  // Maximise, and back.
  ASSERT_TRUE(ClickAt(page, 60, 20));
  ASSERT_TRUE(WaitUntil([&] { return WindowStyle::IsZoomed(&w) && w.ContentSize() == Size{1200, 900}; }));
  ASSERT_TRUE(ClickAt(page, 60, 20));
  ASSERT_TRUE(WaitUntil(back_in_place));

  // A double press beside the buttons does the same; a drag from there moves the window.
  auto double_press = [&] {
    // Apart from the presses before, or they count as three.
    return testinput::PastLastPress(2 * testsupport::DoubleClickMs()) && testinput::MoveTo(page, 50, 24) &&
           Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
  };
  ASSERT_TRUE(double_press());
  ASSERT_TRUE(WaitUntil([&] { return WindowStyle::IsZoomed(&w) && w.ContentSize() == Size{1200, 900}; }));
  ASSERT_TRUE(double_press());
  ASSERT_TRUE(WaitUntil(back_in_place));
  ASSERT_TRUE(DragFrom(page, 50, 24, 120, 70));
  ASSERT_TRUE(WaitUntil([&] {
    return w.Frame() == Rect{220, 150, 500, 340};
  })) << w.Frame().x
      << "," << w.Frame().y;

  // Minimise, and back.
  ASSERT_TRUE(ClickAt(page, 40, 20));
  ASSERT_TRUE(WaitUntil([&] { return WindowStyle::IsMinimized(&w); }));
  WindowStyle::Restore(w);
  ASSERT_TRUE(WaitUntil([&] { return !WindowStyle::IsMinimized(&w) && w.IsActive(); }));

  // Close asks the window, as the window manager's close does.
  EXPECT_EQ(w.asked, 0);
  ASSERT_TRUE(ClickAt(page, 20, 20));
  ASSERT_TRUE(WaitUntil([&] { return w.IsClosed(); }));
  EXPECT_EQ(w.asked, 1);
}

TEST_F(WindowStyleInputTest, ACardMovesByItsBackgroundAndFromAHandlerThatStartsTheDrag) {
  platform::Window card;
  WindowStyle::StyleCard(&card);
  platform::Canvas control, strip;
  int control_presses = 0;
  control.OnMouseDown = [&](const platform::MouseEvent&) {
    ++control_presses;
    return true;
  };
  control.PlaceIn(card, {0, 40, 150, 160});
  strip.OnMouseDown = [&](const platform::MouseEvent&) {
    WindowStyle::StartDrag(&card);
    return true;
  };
  strip.PlaceIn(card, {0, 0, 300, 30});
  ShowAt(card, {200, 200, 300, 200});

  ASSERT_TRUE(DragFrom(control, 60, 60, 100, 50));  // on a control: stays
  ASSERT_TRUE(WaitUntil([&] { return control_presses == 1; }));
  platform::DrainPendingEvents();
  EXPECT_EQ(card.Frame(), (Rect{200, 200, 300, 200}));

  ASSERT_TRUE(DragFrom(control, 220, 100, 100, 50));  // right of the control: the background
  ASSERT_TRUE(WaitUntil([&] {
    return card.Frame() == Rect{300, 250, 300, 200};
  })) << card.Frame().x
      << "," << card.Frame().y;

  ASSERT_TRUE(DragFrom(strip, 150, 15, -80, 40));
  ASSERT_TRUE(WaitUntil([&] {
    return card.Frame() == Rect{220, 290, 300, 200};
  })) << card.Frame().x
      << "," << card.Frame().y;

  // Not movable any more: the background stays put.
  WindowStyle::SetMovableByBackground(&card, false);
  ASSERT_TRUE(DragFrom(control, 220, 100, 100, 50));
  platform::DrainPendingEvents();
  WaitUntil([] { return false; }, 300);  // a look for a move that must not come
  EXPECT_EQ(card.Frame(), (Rect{220, 290, 300, 200}));
}

}  // namespace

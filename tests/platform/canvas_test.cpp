#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/push_button.h"
#include "platform/snapshot.h"
#include "platform/text_field.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "pointer_input.h"
#include "support/display.h"

namespace {

using platform::Color;
using platform::Rect;
using testinput::ClickAt;
using testinput::MoveTo;
using testinput::Xdo;

constexpr Color kWhite = Color::Hex(0xFFFFFF);
constexpr Color kRed = Color::Hex(0xFF0000);
constexpr Color kBlue = Color::Hex(0x0000FF);
constexpr Color kGreen = Color::Hex(0x00FF00);

class CanvasTest : public testsupport::DisplayTest {
 protected:
  CanvasTest() : DisplayTest("1000x700x24") {}

  void SetUp() override {
    DisplayTest::SetUp();
    window_ = std::make_unique<platform::Window>();
    window_->Move(40, 40);
    window_->Resize(400, 300);
  }
  void Show() {
    window_->Present();
    ASSERT_TRUE(WaitUntil([&] {
      return window_->IsVisible() && window_->ContentSize() == platform::Size{400, 300};
    }));
  }
  // Waits until the screen shows colour at (x, y) of the content area.
  bool Shows(int x, int y, Color colour) {
    return WaitUntil([&] { return platform::SnapshotContent(*window_).PixelAt(x, y) == colour; });
  }
  std::string Seen(int x, int y) {
    Color c = platform::SnapshotContent(*window_).PixelAt(x, y);
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.Red(), c.Green(), c.Blue());
    return text;
  }

  std::unique_ptr<platform::Window> window_;  // made once the toolkit runs
};

// A canvas that fills itself with one colour and records its presses.
struct Patch {
  explicit Patch(Color colour, bool claim = true) {
    canvas.OnPaint = [colour](platform::Graphics& g) {
      g.SetColor(colour);
      g.FillRect(0, 0, g.Width(), g.Height());
    };
    canvas.OnMouseDown = [this, claim](const platform::MouseEvent& e) {
      presses.push_back(e);
      return claim;
    };
  }
  platform::Canvas canvas;
  std::vector<platform::MouseEvent> presses;
};

TEST_F(CanvasTest, PaintsOverWhatLiesBeneathExceptWhereOpaque) {
  Patch below(kGreen);
  below.canvas.PlaceIn(*window_, {0, 0, 400, 300});

  double text_width = 0;
  platform::Canvas chip;  // transparent: a blue rounded rectangle and a title on it
  chip.OnPaint = [&](platform::Graphics& g) {
    g.SetColor(kBlue);
    g.FillRoundRect(10, 10, 180, 40, 10);
    g.SetColor(kWhite);
    g.SetFontSize(13);
    text_width = g.TextWidth("Nouvel onglet");
    g.DrawText("Nouvel onglet", 20, 35);
  };
  chip.PlaceIn(*window_, {100, 100, 200, 60});

  platform::Canvas blank;  // opaque, nothing painted: its background shows
  blank.SetOpaque(true);
  blank.PlaceIn(*window_, {300, 0, 100, 50});
  Show();

  ASSERT_TRUE(Shows(200, 140, kBlue)) << Seen(200, 140);
  EXPECT_EQ(Seen(105, 105), "#00FF00");  // outside the rounded corner the canvas beneath shows
  EXPECT_EQ(Seen(111, 111), "#00FF00");
  EXPECT_EQ(Seen(150, 155), "#00FF00");  // below the painted part
  EXPECT_EQ(Seen(350, 25), "#FFFFFF");
  EXPECT_GT(text_width, 50);
  EXPECT_LT(text_width, 150);

  // The title's ink lies between x = 120 and 120 + its width, above the baseline at 135.
  platform::Picture shot = platform::SnapshotContent(*window_);
  int left = 400, right = -1;
  for (int x = 100; x < 300; ++x)
    for (int y = 120; y < 140; ++y)
      if (shot.PixelAt(x, y).Red() > 128 && shot.PixelAt(x, y).Blue() > 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GE(left, 120);
  EXPECT_LE(right, 120 + text_width + 1);
  EXPECT_GT(right - left, text_width * 0.7);

  // A repaint asked for shows new drawing; an opaque canvas changes its background.
  chip.OnPaint = [](platform::Graphics& g) {
    g.SetColor(kRed);
    g.FillRect(0, 0, 10, 10);
  };
  chip.Invalidate();
  blank.SetBackgroundColor(kRed);
  ASSERT_TRUE(Shows(105, 105, kRed));
  EXPECT_TRUE(Shows(200, 140, kGreen));
  EXPECT_TRUE(Shows(350, 25, kRed));
}

// A wait whose check is slow (it reads the screen back) on a busy loop (a
// short timer is due again after every check) must still let the window paint.
TEST_F(CanvasTest, ASlowWaitOnABusyLoopStillLetsTheWindowPaint) {
  Color colour = kRed;
  platform::Canvas patch;
  patch.OnPaint = [&](platform::Graphics& g) {
    g.SetColor(colour);
    g.FillRect(0, 0, g.Width(), g.Height());
  };
  patch.PlaceIn(*window_, {0, 0, 400, 300});
  Show();
  ASSERT_TRUE(Shows(200, 150, kRed)) << Seen(200, 150);
  platform::RepeatingTimer busy;
  busy.Start(1, [] {});
  colour = kBlue;
  patch.Invalidate();
  EXPECT_TRUE(WaitUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return platform::SnapshotContent(*window_).PixelAt(200, 150) == kBlue;
  })) << Seen(200, 150);
}

TEST_F(CanvasTest, AnOverlayAboveAWebViewTakesTheClicksWhereItLies) {
  platform::WebView web;
  web.LoadHTML(
      "<body style='margin:0;background:#f00;height:100vh'"
      " onmousedown='document.title=\"page \"+event.clientX+\",\"+event.clientY'></body>",
      "http://page.test/");
  web.PlaceIn(*window_, {0, 0, 400, 300});
  Patch overlay(kBlue);
  overlay.canvas.PlaceIn(*window_, {100, 50, 200, 100});
  Show();
  ASSERT_TRUE(WaitUntil([&] { return !web.IsLoading(); }));
  ASSERT_TRUE(Shows(10, 10, kRed)) << Seen(10, 10);
  ASSERT_TRUE(Shows(150, 100, kBlue)) << Seen(150, 100);

  ASSERT_TRUE(ClickAt(overlay.canvas, 30, 40));
  ASSERT_TRUE(WaitUntil([&] { return overlay.presses.size() == 1; }));
  EXPECT_EQ(overlay.presses[0].x, 30);
  EXPECT_EQ(overlay.presses[0].y, 40);
  EXPECT_EQ(overlay.presses[0].button, 1);

  ASSERT_TRUE(ClickAt(web, 350, 250));
  ASSERT_TRUE(WaitUntil([&] { return web.Title() == "page 350,250"; })) << web.Title();
  EXPECT_EQ(overlay.presses.size(), 1u);

  // Hidden, the overlay lets the page have the clicks where it was.
  overlay.canvas.SetVisible(false);
  platform::DrainPendingEvents();
  ASSERT_TRUE(ClickAt(web, 150, 100));
  ASSERT_TRUE(WaitUntil([&] { return web.Title() == "page 150,100"; })) << web.Title();
  EXPECT_EQ(overlay.presses.size(), 1u);
}

TEST_F(CanvasTest, AClaimedPressIsFollowedWhereverThePointerGoes) {
  Patch strip(kBlue);
  std::vector<std::string> log;
  auto at = [](const char* what, const platform::MouseEvent& e) {
    return std::string(what) + " " + std::to_string(e.x) + "," + std::to_string(e.y);
  };
  strip.canvas.OnMouseDown = [&](const platform::MouseEvent& e) {
    log.push_back(at("down", e) + (e.IsContextual() ? " context" : ""));
    return e.x < 100;  // only the left part claims its presses
  };
  strip.canvas.OnMouseDrag = [&](const platform::MouseEvent& e) { log.push_back(at("drag", e)); };
  strip.canvas.OnMouseUp = [&](const platform::MouseEvent& e) { log.push_back(at("up", e)); };
  strip.canvas.OnMouseMove = [&](const platform::MouseEvent& e) { log.push_back(at("move", e)); };
  strip.canvas.OnMouseEnter = [&] { log.push_back("enter"); };
  strip.canvas.OnMouseExit = [&] { log.push_back("exit"); };
  std::vector<platform::WheelEvent> wheels;
  strip.canvas.OnMouseWheel = [&](const platform::WheelEvent& e) {
    wheels.push_back(e);
    return true;
  };
  strip.canvas.PlaceIn(*window_, {50, 50, 300, 40});
  Show();
  ASSERT_TRUE(Shows(60, 60, kBlue));

  auto last = [&] { return log.empty() ? std::string() : log.back(); };
  auto all = [&] {
    std::string text;
    for (const auto& entry : log) text += entry + "; ";
    return text;
  };
  ASSERT_TRUE(MoveTo(strip.canvas, 20, 10));
  ASSERT_TRUE(WaitUntil([&] { return last() == "move 20,10"; })) << last();
  EXPECT_EQ(log.front(), "enter");

  // Claimed: drags go on outside the canvas and the release is reported there.
  log.clear();
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return !log.empty(); }));
  ASSERT_TRUE(MoveTo(strip.canvas, 40, 100));
  ASSERT_TRUE(WaitUntil([&] { return last() == "drag 40,100"; })) << all();
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return last() == "up 40,100"; })) << all();
  EXPECT_EQ(log.front(), "down 20,10");
  for (const auto& entry : log) EXPECT_NE(entry.substr(0, 4), "move") << "no moves while the button is held";

  // Not claimed: no drag and no release; no moves until the button is up.
  ASSERT_TRUE(MoveTo(strip.canvas, 150, 20));
  ASSERT_TRUE(WaitUntil([&] { return last() == "move 150,20"; })) << all();
  log.clear();
  ASSERT_TRUE(Xdo({"mousedown", "3"}));
  ASSERT_TRUE(WaitUntil([&] { return !log.empty(); }));
  ASSERT_TRUE(MoveTo(strip.canvas, 160, 25));
  ASSERT_TRUE(Xdo({"mouseup", "3"}));
  ASSERT_TRUE(MoveTo(strip.canvas, 170, 25));
  ASSERT_TRUE(WaitUntil([&] { return last() == "move 170,25"; })) << last();
  EXPECT_EQ(log.front(), "down 150,20 context");
  for (const auto& entry : log) {
    EXPECT_NE(entry.substr(0, 4), "drag");
    EXPECT_NE(entry.substr(0, 2), "up");
    EXPECT_NE(entry, "move 160,25");
  }

  // A double click counts its presses.
  std::vector<platform::MouseEvent> presses;
  strip.canvas.OnMouseDown = [&](const platform::MouseEvent& e) {
    presses.push_back(e);
    return false;
  };
  ASSERT_TRUE(Xdo({"click", "--repeat", "2", "--delay", "50", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return presses.size() == 2; }));
  EXPECT_EQ(presses[0].clicks, 1);
  EXPECT_EQ(presses[1].clicks, 2);

  // The wheel gives whole steps, down and up.
  ASSERT_TRUE(Xdo({"click", "5"}));
  ASSERT_TRUE(Xdo({"click", "4"}));
  ASSERT_TRUE(WaitUntil([&] { return wheels.size() == 2; }));
  EXPECT_EQ(wheels[0].delta_y, 1);
  EXPECT_EQ(wheels[1].delta_y, -1);
  EXPECT_EQ(wheels[0].x, 170);

  log.clear();
  ASSERT_TRUE(MoveTo(strip.canvas, 170, 200));
  ASSERT_TRUE(WaitUntil([&] { return last() == "exit"; })) << last();
}

TEST_F(CanvasTest, LaterViewsLieAboveEarlierOnesAndCanBeBroughtToTheFront) {
  Patch back(kRed), front(kBlue);
  back.canvas.PlaceIn(*window_, {0, 0, 200, 200});
  front.canvas.PlaceIn(*window_, {100, 100, 200, 200});
  Show();
  ASSERT_TRUE(Shows(150, 150, kBlue));

  // Showing the earlier view again does not lift it above the later one.
  back.canvas.SetVisible(false);
  platform::DrainPendingEvents();
  back.canvas.SetVisible(true);
  ASSERT_TRUE(Shows(50, 50, kRed));
  ASSERT_TRUE(ClickAt(front.canvas, 10, 10));
  ASSERT_TRUE(WaitUntil([&] { return front.presses.size() == 1; }));
  EXPECT_EQ(Seen(150, 150), "#0000FF");
  EXPECT_TRUE(back.presses.empty());

  back.canvas.BringToFront();
  ASSERT_TRUE(Shows(150, 150, kRed));
  EXPECT_EQ(back.canvas.Frame(), (Rect{0, 0, 200, 200}));
  ASSERT_TRUE(ClickAt(front.canvas, 20, 20));
  ASSERT_TRUE(WaitUntil([&] { return back.presses.size() == 1; }));
  EXPECT_EQ(back.presses[0].x, 120);
  EXPECT_EQ(front.presses.size(), 1u);
}

TEST_F(CanvasTest, ADisabledCanvasGetsNoMouseEventsAndHandsNoneOn) {
  Patch beneath(kRed), tool(kBlue), other(kGreen);
  bool entered = false;
  beneath.canvas.PlaceIn(*window_, {0, 0, 400, 300});
  tool.canvas.PlaceIn(*window_, {50, 50, 100, 100});
  tool.canvas.OnMouseEnter = [&] { entered = true; };
  other.canvas.PlaceIn(*window_, {250, 50, 100, 100});
  tool.canvas.SetEnabled(false);
  EXPECT_FALSE(tool.canvas.IsEnabled());
  EXPECT_TRUE(other.canvas.IsEnabled());
  Show();
  ASSERT_TRUE(Shows(60, 60, kBlue));

  // Events arrive in order: once the later click is seen, the earlier one was dealt with.
  ASSERT_TRUE(ClickAt(tool.canvas, 10, 10));
  ASSERT_TRUE(ClickAt(other.canvas, 10, 10));
  ASSERT_TRUE(WaitUntil([&] { return other.presses.size() == 1; }));
  EXPECT_TRUE(tool.presses.empty());
  EXPECT_FALSE(entered);
  EXPECT_TRUE(beneath.presses.empty()) << "the press went through to the canvas beneath";

  tool.canvas.SetEnabled(true);
  ASSERT_TRUE(ClickAt(tool.canvas, 20, 30));
  ASSERT_TRUE(WaitUntil([&] { return tool.presses.size() == 1; }));
  EXPECT_EQ(tool.presses[0].x, 20);
  EXPECT_TRUE(entered);
}

TEST_F(CanvasTest, FieldsAndButtonsAreDrawnInPlacingOrderWithCanvases) {
  platform::TextField beneath, above;
  platform::PushButton button("▼");
  beneath.SetText("WWWWWWWW");
  beneath.PlaceIn(*window_, {10, 10, 200, 30});
  button.PlaceIn(*window_, {10, 50, 100, 30});
  Patch cover(kRed);
  cover.canvas.PlaceIn(*window_, {0, 0, 400, 100});
  above.SetColors(kWhite, Color::Hex(0x000000));
  above.PlaceIn(*window_, {100, 80, 200, 30});
  Show();
  beneath.GrabFocus();  // its caret is drawn too, on its own
  ASSERT_TRUE(Shows(5, 5, kRed));
  ASSERT_TRUE(Shows(250, 95, kWhite)) << Seen(250, 95);
  platform::RunLoopUntil([] { return false; }, 700);  // a caret blink or two, which must not show

  platform::Picture shot = platform::SnapshotContent(*window_);
  int uncovered = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 400; ++x)
      if (shot.PixelAt(x, y) != kRed) ++uncovered;
  EXPECT_EQ(uncovered, 0) << "the field or button beneath shows through the canvas";
}

}  // namespace

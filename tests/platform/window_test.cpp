/*
 * Opens real windows on a test display and checks that geometry, closing and destruction show both
 * in the window's own state and in the events it receives. A window subclass counts those events
 * and can refuse a close or have itself destroyed, so a test sets its switches, makes a request
 * and reads the counters. Requests may take effect only as events run, so the tests wait for the
 * expected state before they check what went with it.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/loop.h"
#include "platform/webview.h"
#include "support/display.h"

namespace {

using platform::Rect;

class TestWindow : public platform::Window {
 public:
  bool refuse = false;
  int asked = 0, closed = 0, resized = 0, moved = 0;
  std::unique_ptr<TestWindow>* owner = nullptr;  // released from inside Event_Closed when set

 private:
  bool Event_CloseRequest(bool) override {
    ++asked;
    return !refuse;
  }
  void Event_Closed() override {
    ++closed;
    // This destroys the object whose method is running, so no member may be touched after it and
    // the count has to come first.
    if (owner) owner->reset();
  }
  void Event_Resized() override { ++resized; }
  void Event_Moved() override { ++moved; }
};

using WindowTest = testsupport::DisplayTest;

TEST_F(WindowTest, OpensMovesResizesAndReportsItsFrame) {
  TestWindow w;
  w.SetTitle("Fenêtre d'essai");
  EXPECT_EQ(w.Title(), "Fenêtre d'essai");
  w.Show();
  // No size was asked for, so 800x600 is what a new window gets by itself.
  ASSERT_TRUE(WaitUntil([&] { return w.IsVisible() && w.ContentSize() == platform::Size{800, 600}; }));

  w.SetFrame({120, 80, 640, 480});
  ASSERT_TRUE(WaitUntil([&] {
    return w.Frame() == Rect{120, 80, 640, 480};
  })) << w.Frame().x
      << "," << w.Frame().y << " " << w.Frame().width << "x" << w.Frame().height;
  ASSERT_TRUE(WaitUntil([&] { return w.ContentSize() == platform::Size{640, 480}; }));
  // Above zero rather than an exact count, so it holds however many events one SetFrame brings.
  EXPECT_GT(w.resized, 0);
  EXPECT_GT(w.moved, 0);

  // A child view keeps its rectangle; a later frame moves it.
  platform::WebView web;
  web.PlaceIn(w, {10, 20, 300, 200});
  EXPECT_TRUE(web.IsPlaced());
  web.SetFrame({0, 0, 640, 480});
  EXPECT_EQ(web.Frame(), (Rect{0, 0, 640, 480}));
  web.RemoveFromWindow();
  EXPECT_FALSE(web.IsPlaced());
}

TEST_F(WindowTest, TheContentStaysWithinItsMinimumAndMaximumSize) {
  TestWindow w;
  w.SetMaximumSize(700, 500);
  w.SetMinimumSize(300, 200);  // keeps the maximum
  w.Show();
  // Asks for one size and waits for another, and gives false if the content never settles there.
  auto reaches = [&](int width, int height, platform::Size expected) {
    w.Resize(width, height);
    return WaitUntil([&] { return w.ContentSize() == expected; });
  };
  EXPECT_TRUE(reaches(900, 700, {700, 500})) << w.ContentSize().width << "x" << w.ContentSize().height;
  EXPECT_TRUE(reaches(100, 100, {300, 200})) << w.ContentSize().width << "x" << w.ContentSize().height;
  EXPECT_TRUE(reaches(500, 300, {500, 300}));
  w.SetMaximumSize(600, 450);  // keeps the minimum
  // Each axis is limited separately: the width 100 rises to the minimum 300, the height 900 falls
  // to the new maximum 450.
  EXPECT_TRUE(reaches(100, 900, {300, 450})) << w.ContentSize().width << "x" << w.ContentSize().height;
}

TEST_F(WindowTest, ACloseRequestCanBeRefusedAndClosingHappensOnce) {
  TestWindow w;
  w.Show();
  ASSERT_TRUE(WaitUntil([&] { return w.IsVisible(); }));

  w.refuse = true;
  w.RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return w.asked == 1; }));
  EXPECT_FALSE(w.IsClosed());
  EXPECT_TRUE(w.IsVisible());
  EXPECT_EQ(w.closed, 0);

  w.refuse = false;
  w.RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return w.IsClosed(); }));
  // The refused request was counted too, hence two asked but one closed.
  EXPECT_EQ(w.asked, 2);
  EXPECT_EQ(w.closed, 1);
  EXPECT_FALSE(w.IsVisible());

  // Closing again, or asking again, changes nothing; a closed window stays hidden.
  w.Close();
  w.RequestClose();
  w.Show();
  // Runs whatever the three calls above may have queued, or a late event would escape the counts
  // below.
  platform::DrainPendingEvents();
  EXPECT_EQ(w.closed, 1);
  EXPECT_EQ(w.asked, 2);
  EXPECT_FALSE(w.IsVisible());
}

TEST_F(WindowTest, AWindowMayBeDestroyedFromItsOwnClosedEvent) {
  auto w = std::make_unique<TestWindow>();
  // Hands the window the pointer that owns it, so its closed event leaves w null.
  w->owner = &w;
  // A view placed in the window outlives it.
  platform::WebView web;
  web.PlaceIn(*w, {0, 0, 200, 100});
  w->Show();
  ASSERT_TRUE(WaitUntil([&] { return w->IsVisible(); }));
  // The next line goes through w again, so this call must return with the window still alive.
  w->RequestClose();
  w->RequestClose();  // the second request finds the window gone
  ASSERT_TRUE(WaitUntil([&] { return w == nullptr; }));
  platform::DrainPendingEvents();
  // The view was taken out of the destroyed window and still works.
  EXPECT_FALSE(web.IsPlaced());
  web.LoadHTML("<title>still here</title>", "http://example.test/");
  ASSERT_TRUE(WaitUntil([&] { return web.Title() == "still here"; }));
}

}  // namespace

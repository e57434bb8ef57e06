// Main windows on a screen smaller than their remembered or designed frame.
#include <gtest/gtest.h>

#include "core/settings_look.h"
#include "window/main_window_fixture.h"

namespace {

using platform::Rect;

class SmallScreenWindowTest : public testsupport::MainWindowFixture {
 protected:
  SmallScreenWindowTest() : MainWindowFixture(true, "1024x600x24") {}
};

TEST_F(SmallScreenWindowTest, NewRestoredAndCascadedWindowsFitTheScreen) {
  struct Case {
    const char* what;
    Rect remembered;
  } cases[] = {
      {"first run: the designed 1,100 by 760", {0, 0, 0, 0}},
      {"a remembered frame from a larger screen", {100, 80, 1200, 800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings::Look().WinLeft = c.remembered.x;
    Settings::Look().WinTop = c.remembered.y;
    Settings::Look().WinWidth = c.remembered.width;
    Settings::Look().WinHeight = c.remembered.height;
    MainWindow* window = Open();
    EXPECT_TRUE(WaitUntil([&] { return window->Frame() == Rect{0, 0, 1024, 600}; })) << window->Frame().width;
    window->Close();
    clock_.Advance(10);
  }

  // Cascaded from an open window that fills the screen: it stays within the screen too.
  MainWindow* first = Open();
  ASSERT_TRUE(WaitUntil([&] { return first->Frame() == Rect{0, 0, 1024, 600}; }));
  MainWindow* second = Open();
  EXPECT_TRUE(WaitUntil([&] { return second->Frame() == Rect{0, 0, 1024, 600}; })) << second->Frame().x;
}

}  // namespace

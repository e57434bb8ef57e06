// A private window closed with its own title bar's close button: it goes
// behind its closing veil, and presses meanwhile reach none of its controls.
#include <gtest/gtest.h>

#include "platform/pointer_input.h"
#include "support/main_window_probe.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::ClickAt;

using MainWindowVeilInputTest = testsupport::PrivateScreenWindowFixture;

TEST_F(MainWindowVeilInputTest, ThePrivateWindowsCloseButtonPlaysTheClosingVeilThenTheWindowGoes) {
  MainWindow* window = Open(true);
  ASSERT_TRUE(window->OwnTitleBar());
  int back_presses = 0;
  MainWindowProbe::Controls(*window).BackButton.OnMouseDown = [&](const platform::MouseEvent&) {
    ++back_presses;
    return true;
  };
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).TabBar, 20, 20));  // the close button
  ASSERT_TRUE(WaitUntil([&] { return window->Veil().PVRunning && window->Veil().PVMode == "off"; }));
  EXPECT_FALSE(window->IsClosing());

  // Presses on the window's content go to the veil, also in its clear last stretch.
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).BackButton, 17, 15));
  clock_.Advance(1300);  // progress 0.96: nothing drawn any more
  // Elsewhere: a move to where the pointer already is never ends.
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).BackButton, 12, 10));
  Settle(300);
  EXPECT_EQ(back_presses, 0);
  EXPECT_FALSE(window->IsClosed());

  clock_.Advance(60);
  ASSERT_TRUE(WaitUntil([&] { return window->IsClosed(); }));
}

}  // namespace

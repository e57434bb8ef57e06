// The site card and the window's frame under a real window manager, which
// places a new window on a later turn than the one it is shown in: nothing
// takes a frame read back before the manager answered.
#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "platform/window.h"
#include "siteperms_ui/site_info_window.h"
#include "support/window_manager.h"
#include "window/main_window_fixture.h"

namespace {

class MainWindowCardsWmTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(testsupport::UseManagedDisplay(&error, "1400x1000x24")) << error;
    PrivateScreenWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/a", testsupport::ColouredPage("A", "#fff"));
  }

  static SiteInfoWindow* OpenCard() {
    for (platform::Window* window : platform::OpenWindows())
      if (auto* card = dynamic_cast<SiteInfoWindow*>(window)) return card;
    return nullptr;
  }
};

TEST_F(MainWindowCardsWmTest, TheSiteCardSettlesUnderThePadlockEveryTime) {
  MainWindow* window = Open();
  const std::string url = server_.URL("/a");
  window->NavigateTo(url);
  clock_.Advance(10);
  WaitLoaded(window, url);
  // The manager has placed the window itself: the padlock's place on the screen is known.
  ASSERT_TRUE(WaitUntil([&] { return window->Frame().x == 40 && window->Frame().y == 30; }))
      << window->Frame().x << "," << window->Frame().y;
  const platform::Rect frame = window->Frame(), padlock = window->Controls().AddressDisplay.Frame();
  const int want_x = frame.x + padlock.x - 6, want_y = frame.y + padlock.y + padlock.height + 6;
  for (int opening = 0; opening < 3; ++opening) {
    window->HandleMenu("siteinfo");
    SiteInfoWindow* card = OpenCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
      clock_.Advance(16);
      return card->TopSettled && card->Frame().x == want_x && card->Frame().y == want_y;
    })) << "opening " << opening << ": " << card->Frame().x << "," << card->Frame().y << " for " << want_x
        << "," << want_y;
    card->Close();
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      return OpenCard() == nullptr;
    }));
  }
}

TEST_F(MainWindowCardsWmTest, AWindowClosedBeforeTheManagerPlacedItLeavesTheRememberedFrame) {
  Settings::WinWidth = 0;  // nothing remembered: the manager chooses the place
  Settings::Save();
  for (bool is_private : {false, true}) {
    SCOPED_TRACE(is_private ? "private" : "normal");
    Settings::PendingPrivate = is_private;
    MainWindow* window = MainWindow::Open();
    window->RequestClose();
    window->RequestClose();
    ASSERT_TRUE(WaitUntil([&] { return window->IsClosed(); }));
    EXPECT_EQ(Settings::WinWidth, 0);
    EXPECT_EQ(Settings::WinLeft, 40);
  }
}

}  // namespace

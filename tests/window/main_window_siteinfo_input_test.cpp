// The site cards dismissed for real: by their keys and by the focus going elsewhere.
#include <gtest/gtest.h>

#include "platform/pointer_input.h"
#include "platform/window.h"
#include "siteperms_ui/site_info_window.h"
#include "siteperms_ui/site_perm_window.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::Xdo;

class MainWindowSiteInfoInputTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  void SetUp() override {
    PrivateScreenWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/a", testsupport::ColouredPage("A", "#fff"));
    url_ = server_.URL("/a");
    window_ = MainWindowFixture::Open(url_);
    WaitLoaded(window_, url_);
  }

  // The open card of its kind, once it has the focus (asked again until the
  // window system gives it); null when none comes.
  template <typename Card>
  static Card* ActiveCard() {
    Card* found = nullptr;
    WaitUntil([&] {
      for (platform::Window* window : platform::OpenWindows())
        if (auto* card = dynamic_cast<Card*>(window)) {
          if (card->IsActive()) found = card;
          else if (card->IsVisible()) card->Present();
        }
      return found != nullptr;
    });
    return found;
  }
  // Waits until no card of its kind is open.
  template <typename Card>
  static bool Gone() {
    return WaitUntil([] {
      for (platform::Window* window : platform::OpenWindows())
        if (dynamic_cast<Card*>(window)) return false;
      return true;
    });
  }

  std::string url_;
  MainWindow* window_ = nullptr;
};

TEST_F(MainWindowSiteInfoInputTest, CardsCloseOnTheirKeys) {
  for (const char* key : {"Escape", "Return"}) {
    window_->HandleMenu("siteinfo");
    ASSERT_NE(ActiveCard<SiteInfoWindow>(), nullptr) << key;
    ASSERT_TRUE(Xdo({"key", key}));
    EXPECT_TRUE(Gone<SiteInfoWindow>()) << key;

    window_->HandleMenu("siteperms");
    ASSERT_NE(ActiveCard<SitePermWindow>(), nullptr) << key;
    ASSERT_TRUE(Xdo({"key", key}));
    EXPECT_TRUE(Gone<SitePermWindow>()) << key;
  }
  window_->HandleMenu("siteinfo");
  ASSERT_NE(ActiveCard<SiteInfoWindow>(), nullptr);
  ASSERT_TRUE(Xdo({"key", "a"}));
  Settle(300);
  EXPECT_NE(ActiveCard<SiteInfoWindow>(), nullptr) << "other keys leave the card open";
}

TEST_F(MainWindowSiteInfoInputTest, SiteCardClosesWhenTheFocusGoesElsewhere) {
  window_->HandleMenu("siteinfo");
  ASSERT_NE(ActiveCard<SiteInfoWindow>(), nullptr);
  // What the window system does when the user clicks the browser window.
  window_->Present();
  EXPECT_TRUE(Gone<SiteInfoWindow>());
}

}  // namespace

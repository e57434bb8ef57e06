// The site cards dismissed for real: by their keys and by the focus going elsewhere.
#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/pointer_input.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "siteperms_ui/site_info_window.h"
#include "siteperms_ui/site_perm_window.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::Xdo;

// Each test starts with window_ already showing /a. Keys and clicks go through Xdo, outside the
// program's own calls, so a test first waits for the card to hold the focus.
class MainWindowSiteInfoInputTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  void SetUp() override {
    PrivateScreenWindowFixture::SetUp();
    // A fatal failure in the base SetUp only leaves that function; without this return, the steps
    // below would run on a half-made fixture.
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
          // Only a card seen active is returned. A visible one without the focus is presented
          // again at each look, so calling this can itself bring a card back to the front.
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
    // Looks through the open windows instead of keeping a card pointer, which may not outlive the
    // closing. A card that never opened counts as gone too, so callers check ActiveCard first.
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
  // Nothing signals that a card stayed open, so a wrong closing is given time to happen before the
  // check.
  Settle(300);
  EXPECT_NE(ActiveCard<SiteInfoWindow>(), nullptr) << "other keys leave the card open";
}

TEST_F(MainWindowSiteInfoInputTest, SiteCardClosesWhenTheFocusGoesElsewhere) {
  window_->HandleMenu("siteinfo");
  ASSERT_NE(ActiveCard<SiteInfoWindow>(), nullptr);
  // What the window system does when the user clicks the browser window.
  window_->Present();
  // Gone never presents the card, so the wait cannot give it back the focus it has just lost.
  EXPECT_TRUE(Gone<SiteInfoWindow>());
}

TEST_F(MainWindowSiteInfoInputTest, TheCardOfAnHttpsPageUnfoldsCopiesAndClosesUnderThePointer) {
  testsupport::LoopbackServer https{true};
  https.Route("/a", testsupport::ColouredPage("A", "#fff"));
  // Trusted before the load, and for the same host name as the URL below.
  ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(https.CertificatePEM(), "localhost"));
  const std::string url = "https://localhost:" + std::to_string(https.Port()) + "/a";
  window_->CurrentTab()->LoadURL(url);
  WaitLoaded(window_, url);
  window_->HandleMenu("siteinfo");
  SiteInfoWindow* card = ActiveCard<SiteInfoWindow>();
  ASSERT_NE(card, nullptr);
  // The opening plays out, the certificate's rows come and the card takes their height.
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(16);
    // The height is measured only once all this holds; taken sooner, the rows' arrival would pass
    // for part of the unfolding.
    return !card->TickRunning && card->HasDetails && card->ContentSize().height == card->CardHeight() &&
           card->Stage.ScreenFrame().x > 0;
  }));
  const int shut = card->ContentSize().height;
  auto click = [&](double x, double y) {
    // Read at each click, since the card may have moved or grown. With the stage at x 300, a click
    // at 120 lands on screen x 420.
    const platform::Rect f = card->Stage.ScreenFrame();
    return Xdo({"mousemove", "--sync", std::to_string(f.x + static_cast<int>(x)),
                std::to_string(f.y + static_cast<int>(y))}) &&
           Xdo({"click", "1"});
  };

  ASSERT_TRUE(click(120, card->DiscY + 23));
  EXPECT_TRUE(WaitUntil([&] {
    clock_.Advance(16);
    // With shut at 300 and DetailH at 120.6, the height awaited is 300 + 10 + 120 = 430.
    return card->DetailsAnim == 1 && card->ContentSize().height == shut + 10 + static_cast<int>(card->DetailH);
  })) << card->DetailsAnim << " " << card->ContentSize().height;

  ASSERT_TRUE(click(60, card->FootY + 17));
  std::string copied;
  // rfind from position 0 tests the beginning only; the wait passes over whatever the clipboard
  // held before.
  EXPECT_TRUE(WaitUntil([&] { return (copied = platform::clipboard::testing::Text()).rfind("Site : ", 0) == 0; }));
  EXPECT_EQ(copied.rfind("Site : " + url + "\nConnexion : Chiffrée (https://)\n", 0), 0u) << copied;
  for (const SiteInfo::Row& row : card->Info().Rows)
    EXPECT_NE(copied.find("\n" + row.label + " : " + row.value), std::string::npos) << row.label;
  EXPECT_TRUE(card->Copied);

  ASSERT_TRUE(Xdo({"key", "Escape"}));
  // Unlike Gone, this wait moves the test clock at each look, so timed steps can run.
  EXPECT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    for (platform::Window* window : platform::OpenWindows())
      if (dynamic_cast<SiteInfoWindow*>(window)) return false;
    return true;
  }));
}

}  // namespace

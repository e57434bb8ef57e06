// The site data window under real clicks and keys: a click in another window
// closes it once it has been shown 600 ms, never before and never while it
// asks whether to remove everything; Escape in its search field closes it.
#include <gtest/gtest.h>

#include <string>

#include "core/settings_look.h"
#include "platform/dialogs.h"
#include "platform/pointer_input.h"
#include "privacy_ui/site_data_page.h"
#include "privacy_ui/site_data_window.h"
#include "support/window_watch.h"
#include "window/main_window_fixture.h"

namespace {

class SiteDataWindowInputTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Look().ShowFavBar = false;
    server_.Route("/page", testsupport::ColouredPage("Page", "#dddddd"));
    window_ = Open(server_.URL("/page"));
    WaitLoaded(window_, server_.URL("/page"));
    window_->Move(40, 30);
  }
  void TearDown() override {
    platform::dialogs::testing::SetAskHook(nullptr);
    if (SiteDataPage::Current) SiteDataPage::Current->Close();
    MainWindowFixture::TearDown();
  }

  void Activate(platform::Window& window) {
    ASSERT_TRUE(WaitUntil([&] {
      if (!window.IsActive()) window.Present();
      return window.IsActive();
    }));
  }
  // Another window of the program takes the focus, as a click on it gives it
  // under a window manager.
  void ClickOutside() { Activate(*window_); }
  SiteDataWindow* OpenCard() {
    SiteDataPage::Show(window_->Frame());
    SiteDataWindow* card = SiteDataPage::Current;
    EXPECT_NE(card, nullptr);
    clock_.Advance(1);
    EXPECT_TRUE(WaitUntil([&] { return RunScriptText(*card->View(), "typeof D=='object'&&D!==null") == "true"; }));
    return card;
  }

  MainWindow* window_ = nullptr;
};

TEST_F(SiteDataWindowInputTest, AClickOutsideClosesTheCardOnlyOnceArmedAndNotWhileItAsks) {
  SiteDataWindow* card = OpenCard();
  const testsupport::WindowWatch watch(card);
  Activate(*card);
  clock_.Advance(599);
  ClickOutside();
  Settle();
  EXPECT_FALSE(watch.Closed());

  Activate(*card);
  clock_.Advance(1);  // 600 ms after the load began: the page has the keyboard
  ASSERT_TRUE(WaitUntil([&] { return card->View()->HasFocus(); }));
  // The question takes the focus: the card stays.
  bool asked = false;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question&) {
    asked = true;
    ClickOutside();
    Settle();
    EXPECT_FALSE(watch.Closed());
    return 1;
  });
  RunScriptText(*card->View(), "document.getElementById('all').disabled=false;document.getElementById('all').click();1");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return asked;
  }));
  EXPECT_FALSE(watch.Closed());

  // After the question it closes again on a click outside.
  Activate(*card);
  ClickOutside();
  EXPECT_TRUE(WaitUntil([&] { return watch.Closed(); }));
  EXPECT_EQ(SiteDataPage::Current, nullptr);
}

TEST_F(SiteDataWindowInputTest, EscapeInTheSearchFieldClosesTheCard) {
  SiteDataWindow* card = OpenCard();
  const testsupport::WindowWatch watch(card);
  // Placed over its opener.
  EXPECT_TRUE(WaitUntil([&] {
    const platform::Rect f = card->Frame(), w = window_->Frame();
    return f.x == w.x + 80 && f.y == w.y + 60;
  }));
  Activate(*card);
  clock_.Advance(600);
  ASSERT_TRUE(ClickElement(*card->View(), "#q"));
  ASSERT_TRUE(WaitUntil([&] { return RunScriptText(*card->View(), "document.activeElement.id") == "q"; }));
  ASSERT_TRUE(testinput::Xdo({"type", "--delay", "40", "ab"}));
  ASSERT_TRUE(WaitUntil([&] { return RunScriptText(*card->View(), "document.getElementById('q').value") == "ab"; }));
  ASSERT_TRUE(testinput::Xdo({"key", "Escape"}));
  EXPECT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return watch.Closed();
  }));
}

}  // namespace

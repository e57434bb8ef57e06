// The more tool clicked for real: its popup opens and the entry picked runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_browsing.h"
#include "core/site_lists.h"
#include "platform/pointer_input.h"
#include "platform/popup_menu.h"
#include "support/main_window_probe.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::ClickAt;
using testsupport::Response;

// Follows one real pointer click through the whole path of the more tool: the click opens the
// popup, the test reads the items shown, picks one by index, and the zoom of the tab and of the
// address show that its command ran. The expected 1.1 is one step up from a default of 1.0, so
// SetUp also drops the zooms remembered for sites.
class MainWindowMoreInputTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  void SetUp() override {
    PrivateScreenWindowFixture::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // lines below would still run.
    if (HasFatalFailure()) return;
    Settings::Browsing().DefaultZoom = 1.0;
    Settings::Sites().ZoomHosts.clear();
    Settings::Sites().ZoomValues.clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    server_.Route("/a", Response{.body = "<!doctype html><title>A</title><p>a"});
  }
  static bool MenuShown() {
    return WaitUntil([] { return !platform::popup::testing::ShownItems().empty(); });
  }
  testsupport::TempHome home_;
};

TEST_F(MainWindowMoreInputTest, TheMoreToolOpensItsPopupAndThePickedZoomRuns) {
  const std::string url = server_.URL("/a");
  MainWindow* window = MainWindowFixture::Open(url);
  WaitLoaded(window, url);

  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).MoreButton, 17, 15));
  ASSERT_TRUE(MenuShown());
  const std::vector<platform::popup::testing::ShownItem> shown = platform::popup::testing::ShownItems();
  // Asserted before the indexing, which goes up to entry 20 and would run past a shorter list.
  ASSERT_EQ(shown.size(), 21u);
  EXPECT_EQ(shown[0].caption, "Nouvel onglet");
  EXPECT_FALSE(shown[2].enabled);  // no tab closed yet
  EXPECT_EQ(shown[5].caption, "Zoom");
  ASSERT_EQ(shown[5].submenu.size(), 3u);
  EXPECT_TRUE(shown[9].enabled);  // find, on a web page
  EXPECT_EQ(shown[20].caption, "À propos");

  ASSERT_TRUE(platform::popup::testing::PickShownIn(5, 0));
  // 1.05 lies halfway between 1.0 and the first step, so the wait ends on a change and the next
  // line checks the exact value.
  ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab()->ZoomLevel() > 1.05; }));
  EXPECT_DOUBLE_EQ(window->CurrentTab()->ZoomLevel(), 1.1);
  EXPECT_DOUBLE_EQ(Settings::ZoomForURL(url), 1.1);
}

}  // namespace

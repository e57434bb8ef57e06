// The new-tab pages learn whether each is the page shown in the active
// window, as windows take and lose the focus.
#include <gtest/gtest.h>

#include <string>

#include "core/settings_browsing.h"
#include "window/main_window_fixture.h"

namespace {

class MainWindowPagesInputTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Browsing().HomeURL.clear();
  }
  // With no window manager the focus only goes to a window already on the screen: ask until it takes.
  void Activate(platform::Window& window) {
    ASSERT_TRUE(WaitUntil([&] {
      if (!window.IsActive()) window.Present();
      return window.IsActive();
    }));
  }
  // Which of the window's new-tab pages think they are shown: "1" or "0" each, in strip order.
  static std::string Shown(MainWindow* window) {
    std::string out;
    for (const auto& tab : window->Tabs())
      out += RunScriptText(tab->Web(), "ACTIVE ? '1' : '0'");
    return out;
  }
};

TEST_F(MainWindowPagesInputTest, OnlyTheCurrentNewTabPageOfTheActiveWindowIsToldItIsShown) {
  MainWindow* window = Open();
  window->NewTab("");
  window->NewTab("");
  ASSERT_TRUE(WaitUntil([&] {
    if (window->Tabs().Count() != 3) return false;
    for (const auto& tab : window->Tabs())
      if (tab->State().IsLoading() || tab->State().PageURL() != window->Pages().NewTabURL()) return false;
    return true;
  }));
  Activate(*window);
  window->SelectTab(1);
  ASSERT_TRUE(WaitUntil([&] { return Shown(window) == "010"; })) << Shown(window);

  MainWindow* other = Open("about:blank");
  Activate(*other);
  ASSERT_TRUE(WaitUntil([&] { return Shown(window) == "000"; })) << Shown(window);
  Activate(*window);
  ASSERT_TRUE(WaitUntil([&] { return Shown(window) == "010"; })) << Shown(window);
}

}  // namespace

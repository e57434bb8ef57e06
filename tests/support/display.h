#pragma once
// Base fixture for tests that open windows or web views: a throw-away home
// (so web view data goes there) and the toolkit started once per process on
// the X display that scripts/run-tests provides. Without a display the test
// fails: a skipped window test would hide that nothing was tested.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/temp_home.h"
#include "support/waits.h"

namespace platform {
class WebView;
}

namespace testsupport {

class DisplayTest : public ::testing::Test {
 protected:
  // own_screen: a display of the test's own with that screen ("WxHxDepth"),
  // for tests that read the screen back or need the input focus: on the shared
  // display, windows of tests running beside them cover theirs or take the focus.
  explicit DisplayTest(const char* own_screen = nullptr) : own_screen_(own_screen) {}

  void SetUp() override;
  void TearDown() override;

  // Turns the event loop until done() holds; false after timeout_ms.
  static bool WaitUntil(const std::function<bool()>& done, int timeout_ms = kWaitMs);
  // Runs a script in the page and waits for its result: the text, or
  // "error: " and the error.
  static std::string RunScriptText(platform::WebView& web, const std::string& script);
  // Clicks the middle of the page's first element the selector finds, with the real pointer.
  static bool ClickElement(platform::WebView& web, const std::string& selector);

  TempHome home_;

 private:
  const char* own_screen_;
};

}  // namespace testsupport

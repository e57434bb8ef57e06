// Every window keeps the time of the user's last key or left-button press.
#include <gtest/gtest.h>

#include <string>

#include "platform/loop.h"
#include "platform/process.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "support/display.h"

namespace {

class WindowInputTest : public testsupport::DisplayTest {
 protected:
  // Runs xdotool with the window's id after args[0]; false when it failed.
  bool Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return platform::process::Run(args).ok();
  }
};

TEST_F(WindowInputTest, KeyAndLeftButtonPressesAreRecordedEvenOverAWebView) {
  platform::Window window;
  window.SetTitle("presses-under-test");
  window.Resize(400, 300);
  platform::WebView web;
  web.PlaceIn(window, {0, 0, 400, 300});
  web.LoadHTML("<body style='height:100%'>x</body>", "http://example.test/");
  window.Present();
  ASSERT_TRUE(WaitUntil([&] { return window.ContentSize().width == 400; }));

  auto id = platform::process::Run({"xdotool", "search", "--sync", "--name", "^presses-under-test$"}).out;
  ASSERT_FALSE(id.empty());
  id = id.substr(0, id.find('\n'));
  EXPECT_EQ(platform::LastUserPressMicros(), 0);

  // A right click is no gesture.
  ASSERT_TRUE(Xdo({"mousemove", "--window", id, "100", "100", "click", "3"}));
  platform::RunLoopUntil([] { return false; }, 300);  // a look for what must not come
  EXPECT_EQ(platform::LastUserPressMicros(), 0);

  ASSERT_TRUE(Xdo({"click", "1"}));
  ASSERT_TRUE(WaitUntil([] { return platform::LastUserPressMicros() != 0; })) << "left click not seen";
  std::int64_t after_click = platform::LastUserPressMicros();

  ASSERT_TRUE(WaitUntil([&] { return platform::MonotonicMicros() > after_click; }));  // the key comes later
  ASSERT_TRUE(Xdo({"windowfocus", "--sync", id, "key", "a"}));
  EXPECT_TRUE(WaitUntil([&] { return platform::LastUserPressMicros() > after_click; })) << "key not seen";
}

}  // namespace

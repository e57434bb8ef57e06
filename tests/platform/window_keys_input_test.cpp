// A window's keys reach its key handler before the focused control.
#include <gtest/gtest.h>

#include <string>

#include "platform/text_field.h"
#include "platform/window.h"
#include "platform/window_keys.h"
#include "pointer_input.h"
#include "support/display.h"

namespace {

class WindowKeysInputTest : public testsupport::DisplayTest {
 protected:
  WindowKeysInputTest() : DisplayTest("600x400x24") {}
};

TEST_F(WindowKeysInputTest, ConsumedKeysNeverReachTheFocusedField) {
  platform::Window window;
  window.SetTitle("keys-under-test");
  window.Resize(300, 100);
  platform::TextField field;
  field.PlaceIn(window, {10, 10, 200, 30});
  std::string seen;
  platform::WindowKeys keys(window, [&](const platform::KeyEvent& k) {
    seen += k.key + " ";
    return k.key == "x" || k.key == "Escape";
  });
  window.Present();
  ASSERT_TRUE(WaitUntil([&] { return window.ContentSize().width == 300; }, 5000));
  // A click puts the focus in the field, as the user would.
  ASSERT_TRUE(testinput::ClickAt(field, 20, 15));
  ASSERT_TRUE(WaitUntil([&] { return field.HasFocus(); }, 5000));
  ASSERT_TRUE(testinput::Xdo({"key", "a", "x", "b", "Escape"}));
  ASSERT_TRUE(WaitUntil([&] { return seen == "a x b Escape "; }, 5000)) << seen;
  EXPECT_EQ(field.Text(), "ab");
}

}  // namespace

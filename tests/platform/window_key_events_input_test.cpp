// A window's keys reach its key handler before the focused control.
#include <gtest/gtest.h>

#include <string>

#include "platform/text_field.h"
#include "platform/window.h"
#include "pointer_input.h"
#include "support/display.h"

namespace {

class WindowKeyEventsInputTest : public testsupport::DisplayTest {
 protected:
  WindowKeyEventsInputTest() : DisplayTest("600x400x24") {}
};

// Notes every key it hears and keeps "x" and Escape.
class KeyWindow : public platform::Window {
 public:
  std::string seen;
  bool Event_KeyDown(const platform::KeyEvent& k) override {
    seen += k.key + " ";
    return k.key == "x" || k.key == "Escape";
  }
};

TEST_F(WindowKeyEventsInputTest, ConsumedKeysNeverReachTheFocusedField) {
  KeyWindow window;
  window.SetTitle("keys-under-test");
  window.Resize(300, 100);
  platform::TextField field;
  field.PlaceIn(window, {10, 10, 200, 30});
  window.Present();
  ASSERT_TRUE(WaitUntil([&] { return window.ContentSize().width == 300; }));
  // A click puts the focus in the field, as the user would.
  ASSERT_TRUE(testinput::ClickAt(field, 20, 15));
  ASSERT_TRUE(WaitUntil([&] { return field.HasFocus(); }));
  ASSERT_TRUE(testinput::Xdo({"key", "a", "x", "b", "Escape"}));
  ASSERT_TRUE(WaitUntil([&] { return window.seen == "a x b Escape "; })) << window.seen;
  EXPECT_EQ(field.Text(), "ab");
}

}  // namespace

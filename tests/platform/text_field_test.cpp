#include "platform/text_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/check_box.h"
#include "platform/graphics.h"
#include "platform/label.h"
#include "platform/push_button.h"
#include "platform/snapshot.h"
#include "platform/window.h"
#include "pointer_input.h"
#include "support/display.h"

namespace {

using testinput::ClickAt;
using testinput::Xdo;

class ControlsTest : public testsupport::DisplayTest {
 protected:
  ControlsTest() : DisplayTest("1000x700x24") {}

  void SetUp() override {
    DisplayTest::SetUp();
    window_ = std::make_unique<platform::Window>();
    window_->Move(20, 20);
    window_->Resize(400, 200);
  }
  // Shown and holding the keyboard focus. With no window manager the focus
  // can only be given to a window already on the screen: ask until it takes.
  void Show() {
    window_->Show();
    ASSERT_TRUE(WaitUntil([&] {
      if (!window_->IsActive()) window_->Present();
      return window_->IsActive();
    }));
  }
  std::unique_ptr<platform::Window> window_;
};

TEST_F(ControlsTest, ATextFieldReportsTypingKeysFocusAndReturn) {
  platform::TextField field, other;
  field.SetPlaceholder("Rechercher dans la page");
  field.PlaceIn(*window_, {10, 10, 300, 26});
  other.PlaceIn(*window_, {10, 50, 300, 26});

  std::vector<std::string> events;
  std::vector<platform::KeyEvent> keys;
  field.OnTextChanged = [&] { events.push_back("changed " + field.Text()); };
  field.OnKeyDown = [&](const platform::KeyEvent& k) {
    keys.push_back(k);
    return k.text == "x";  // x is never typed in
  };
  field.OnFocusIn = [&] { events.push_back("focus in"); };
  field.OnFocusOut = [&] { events.push_back("focus out"); };
  field.OnActivate = [&] { events.push_back("activate " + field.Text()); };
  Show();
  EXPECT_EQ(field.Placeholder(), "Rechercher dans la page");
  EXPECT_EQ(field.Text(), "");  // the hint is no part of the text

  field.GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return field.HasFocus(); }));
  ASSERT_TRUE(Xdo({"type", "--delay", "30", "axb1"}));
  ASSERT_TRUE(WaitUntil([&] { return field.Text() == "ab1"; })) << field.Text();
  // Return with Shift is a key like any other; Return alone activates.
  ASSERT_TRUE(Xdo({"key", "shift+Return", "Return"}));
  ASSERT_TRUE(WaitUntil([&] { return !events.empty() && events.back() == "activate ab1"; }));
  ASSERT_EQ(keys.size(), 7u);  // a, x, b, 1, Shift, Return with Shift, Return
  EXPECT_EQ(keys[1].key, "x");
  EXPECT_EQ(keys[3].text, "1");
  EXPECT_EQ(keys[5].key, "Return");
  EXPECT_TRUE(keys[5].modifiers.shift);
  EXPECT_EQ(keys[5].text, "");
  EXPECT_FALSE(keys[6].modifiers.shift);

  // Tab moves the focus on; a consumed Return activates nothing.
  ASSERT_TRUE(Xdo({"key", "Tab"}));
  ASSERT_TRUE(WaitUntil([&] { return other.HasFocus(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"focus in", "changed a", "changed ab", "changed ab1",
                                              "activate ab1", "focus out"}));
  field.OnKeyDown = [](const platform::KeyEvent& k) { return k.key == "Return"; };
  field.GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return field.HasFocus(); }));
  events.clear();
  // The focus given by the program selects the whole text: typing replaces it.
  ASSERT_TRUE(Xdo({"key", "Return", "z"}));
  ASSERT_TRUE(WaitUntil([&] { return field.Text() == "z"; })) << field.Text();
  EXPECT_EQ(events, (std::vector<std::string>{"changed ", "changed z"}));

  // Set from the program: reported the same way, the cursor goes to the end.
  field.SetText("ébène");
  EXPECT_EQ(events.back(), "changed ébène");
  EXPECT_EQ(field.CursorPosition(), 5);
}

TEST_F(ControlsTest, APlaceholderIsShownOnlyWhileTheFieldIsEmpty) {
  platform::TextField field, plain;
  field.SetPlaceholder("WWWWWWWWWW");
  field.SetColors(platform::Color::Hex(0xFFFFFF), platform::Color::Hex(0x000000));
  plain.SetColors(platform::Color::Hex(0xFFFFFF), platform::Color::Hex(0x000000));
  field.PlaceIn(*window_, {10, 10, 300, 30});
  plain.PlaceIn(*window_, {10, 100, 300, 30});
  Show();
  plain.GrabFocus();  // the hinted field is not focused

  // Counts the pixels of the field's inside that are not its white background.
  auto inked = [&](int top) {
    platform::Picture shot = platform::SnapshotContent(*window_);
    int n = 0;
    for (int y = top + 8; y < top + 22; ++y)
      for (int x = 20; x < 300; ++x)
        if (shot.PixelAt(x, y).Red() < 200) ++n;
    return n;
  };
  // Drawn: the empty field without a hint is blank, the one with a hint is not.
  ASSERT_TRUE(WaitUntil([&] { return inked(100) < 10 && inked(10) > 50; })) << inked(100) << " " << inked(10);
  field.SetText("i");
  ASSERT_TRUE(WaitUntil([&] { return inked(10) < 50; }));
}

TEST_F(ControlsTest, ButtonsAndCheckBoxesAnswerClicks) {
  platform::PushButton button("▼");
  platform::CheckBox box("Afficher la barre des favoris");
  platform::Label label("Adresse de la page d’accueil");
  label.SetFontSize(13);
  label.SetTextColor(platform::Color::Hex(0x1D1D1F));
  int clicked = 0, toggled = 0;
  button.OnClicked = [&] { ++clicked; };
  box.OnToggled = [&] { ++toggled; };
  button.PlaceIn(*window_, {10, 10, 32, 28});
  box.PlaceIn(*window_, {10, 60, 300, 24});
  label.PlaceIn(*window_, {10, 100, 300, 20});
  Show();
  EXPECT_EQ(button.Caption(), "▼");
  EXPECT_EQ(label.Text(), "Adresse de la page d’accueil");

  ASSERT_TRUE(ClickAt(button, 16, 14));
  ASSERT_TRUE(WaitUntil([&] { return clicked == 1; }));
  ASSERT_TRUE(ClickAt(box, 10, 12));
  ASSERT_TRUE(WaitUntil([&] { return toggled == 1; }));
  EXPECT_TRUE(box.IsChecked());
  box.SetChecked(false);
  EXPECT_EQ(toggled, 2);
  box.SetChecked(false);  // no change, no report
  EXPECT_EQ(toggled, 2);
  EXPECT_EQ(clicked, 1);
}

}  // namespace

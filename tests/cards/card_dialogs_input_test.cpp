// The About box and the text prompt with real keys: the About box opens from
// the menu and closes on Escape; the prompt gives back its trimmed text, and
// Escape or a blank text gives nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cards/about_window.h"
#include "cards/text_prompt_window.h"
#include "core/settings_language.h"
#include "platform/loop.h"
#include "platform/modal.h"
#include "platform/pointer_input.h"
#include "platform/process.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::Xdo;

std::vector<AboutWindow*> AboutWindows() {
  std::vector<AboutWindow*> found;
  for (platform::Window* w : platform::OpenWindows())
    if (auto* about = dynamic_cast<AboutWindow*>(w)) found.push_back(about);
  return found;
}

using AboutInputTest = testsupport::PrivateScreenWindowFixture;

TEST_F(AboutInputTest, OpensFromTheMenuAndClosesOnEscape) {
  MainWindow* window = Open();
  window->HandleMenu("about");
  window->HandleMenu("about");
  ASSERT_EQ(AboutWindows().size(), 2u);  // each command opens another box
  AboutWindow* about = AboutWindows().back();
  ASSERT_TRUE(WaitUntil([&] { return about->IsVisible() && about->IconCanvas.ScreenFrame().x > 0; }));
  EXPECT_EQ(about->NameLabel.Text(), "Dorv Web");
  EXPECT_EQ(about->VersionLabel.Text(), "Version 1.0.6");
  EXPECT_EQ(about->RightsLabel.Text(), "Tous droits réservés.");
  EXPECT_FALSE(about->IconPicture.IsEmpty());

  ASSERT_TRUE(testinput::MoveTo(about->IconCanvas, 30, 30));
  about->Present();
  ASSERT_TRUE(WaitUntil([&] { return about->IsActive(); }));
  ASSERT_TRUE(Xdo({"key", "space"}));  // not a key of the box
  Settle();
  ASSERT_EQ(AboutWindows().size(), 2u);
  ASSERT_TRUE(Xdo({"key", "Escape"}));
  EXPECT_TRUE(WaitUntil([&] { return AboutWindows().size() == 1u; }));
}

class TextPromptInputTest : public testsupport::DisplayTest {
 protected:
  TextPromptInputTest() : DisplayTest("1000x700x24") {}
  void SetUp() override {
    DisplayTest::SetUp();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
  }
  void TearDown() override {
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
  // From inside the prompt's modal wait: focuses it and types.
  void KeysLater(const std::vector<std::string>& commands) {
    std::vector<std::string> args = {"xdotool",     "search", "--sync", "--name", "^Nom du test$",
                                     "windowfocus", "--sync"};
    args.insert(args.end(), commands.begin(), commands.end());
    platform::CallLater(300, [this, args] {
      platform::process::RunAsync(args, {}, [this](platform::process::Result r) { sent_ = r.ok(); });
    });
  }
  std::optional<bool> sent_;
};

TEST_F(TextPromptInputTest, ReturnGivesTheTrimmedTextThatReplacedTheProposedOne) {
  TextPromptWindow prompt;
  prompt.Setup("Nom du test", "Nom du dossier :", "Nouveau dossier");
  EXPECT_EQ(prompt.PromptLabel.Text(), "Nom du dossier :");
  KeysLater({"key", "space", "space", "R", "e", "c", "e", "t", "t", "e", "s", "space", "Return"});
  prompt.ShowModal();
  EXPECT_TRUE(WaitUntil([&] { return sent_.has_value(); }));
  EXPECT_TRUE(prompt.Accepted);
  EXPECT_EQ(prompt.ResultText, "Recettes");
}

// One prompt per test: a second prompt of the same title could be found
// while the first one's window is still going.
TEST_F(TextPromptInputTest, ReturnAcceptsTheProposedText) {
  TextPromptWindow prompt;
  prompt.Setup("Nom du test", "Nom :", "Nouveau dossier");
  KeysLater({"key", "Return"});
  prompt.ShowModal();
  EXPECT_TRUE(WaitUntil([&] { return sent_.has_value(); }));
  EXPECT_TRUE(prompt.Accepted);
  EXPECT_EQ(prompt.ResultText, "Nouveau dossier");
}

TEST_F(TextPromptInputTest, EscapeCancels) {
  TextPromptWindow prompt;
  prompt.Setup("Nom du test", "Nom :", "Nouveau dossier");
  KeysLater({"key", "a", "b", "Escape"});
  prompt.ShowModal();
  EXPECT_TRUE(WaitUntil([&] { return sent_.has_value(); }));
  EXPECT_FALSE(prompt.Accepted);
  EXPECT_EQ(prompt.ResultText, "");
}

// The prompt keeps its designed size once it is a fixed modal window, whatever
// size a window starts at before it is given one.
TEST_F(TextPromptInputTest, OpensAtItsDesignedSize) {
  TextPromptWindow prompt;
  prompt.Setup("Nom du test", "Nom :", "");
  std::optional<platform::Rect> asked;
  platform::modal::testing::SetHook([&](platform::Window& w) {
    asked = w.Frame();
    prompt.CancelButton_Pressed();
  });
  prompt.ShowModal();
  platform::modal::testing::SetHook(nullptr);
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(asked->width, 520);
  EXPECT_EQ(asked->height, 160);
}

TEST_F(TextPromptInputTest, BlanksOnlyGiveNothing) {
  TextPromptWindow prompt;
  prompt.Setup("Nom du test", "Nom :", "");
  KeysLater({"key", "space", "space", "Return"});
  prompt.ShowModal();
  EXPECT_TRUE(WaitUntil([&] { return sent_.has_value(); }));
  EXPECT_FALSE(prompt.Accepted);
  EXPECT_EQ(prompt.ResultText, "");
}

}  // namespace

// The session password dialog with real widgets and real keys: a wrong
// password is told and cleared, Return sends the right one, Escape refuses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings_language.h"
#include "passwords/password_prompt_window.h"
#include "platform/loop.h"
#include "platform/process.h"
#include "platform/user_auth.h"
#include "support/display.h"

namespace {

class PasswordPromptInputTest : public testsupport::DisplayTest {
 protected:
  PasswordPromptInputTest() : DisplayTest("1000x700x24") {}
  void SetUp() override {
    DisplayTest::SetUp();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    platform::user_auth::testing::SetCheckHook([this](const std::string&, const std::string& password) {
      checked_.push_back(password);
      return password == "hunter2";
    });
  }
  void TearDown() override {
    platform::user_auth::testing::SetCheckHook(nullptr);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
  // From inside the dialog's modal wait: focuses the dialog and runs the
  // xdotool commands while the dialog goes on handling its events.
  void KeysLater(const std::vector<std::string>& commands) {
    std::vector<std::string> args = {"xdotool",     "search", "--sync", "--name", "^Authentification$",
                                     "windowfocus", "--sync"};
    args.insert(args.end(), commands.begin(), commands.end());
    platform::CallLater(300, [this, args] {
      platform::process::RunAsync(args, {}, [this](platform::process::Result r) { sent_ = r.ok(); });
    });
  }
  std::vector<std::string> checked_;
  std::optional<bool> sent_;
};

TEST_F(PasswordPromptInputTest, WrongPasswordIsToldAndClearedThenReturnSendsTheRightOne) {
  PasswordPromptWindow prompt;
  prompt.Setup("afficher vos mots de passe");
  // The pause lets the dialog take the first answer before the second is typed.
  KeysLater({"key", "w", "r", "o", "n", "g", "Return", "sleep", "0.5", "key", "h", "u", "n", "t", "e", "r",
             "2", "Return"});
  prompt.ShowModal();
  EXPECT_TRUE(WaitUntil([&] { return sent_.has_value(); }));
  EXPECT_EQ(checked_, (std::vector<std::string>{"wrong", "hunter2"}));
  EXPECT_TRUE(prompt.Accepted);
  EXPECT_EQ(prompt.Tries, 1);
  EXPECT_EQ(prompt.Dialog().Error(), "Mot de passe incorrect.");
}

TEST_F(PasswordPromptInputTest, EscapeRefusesWithoutACheck) {
  PasswordPromptWindow prompt;
  prompt.Setup("afficher vos mots de passe");
  KeysLater({"key", "h", "u", "n", "Escape"});
  prompt.ShowModal();
  EXPECT_TRUE(WaitUntil([&] { return sent_.has_value(); }));
  EXPECT_TRUE(checked_.empty());
  EXPECT_FALSE(prompt.Accepted);
}

}  // namespace
